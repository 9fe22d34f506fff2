#include "store/StoreCreation.h"

#include "store/EmbeddedServer.h"
#include "store/SchemaSteps.h"
#include "store/SqlStatements.h"
#include "store/StoreFolder.h"
#include "platform/TerminationRequest.h"
#include "platform/TessaranError.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mysql.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace StoreCreation {

namespace {


// Making the store takes seconds; a child still at work after this is stuck.
constexpr int ChildDeadlineMs = 10 * 60 * 1000;

// What a child reports through its pipe: a verdict letter, then a text.
//   C  the store is complete           I  it is incomplete (text: why)
//   N  the database names no store of ours, though one contains its name
//   E  an error (text: the server's message)   S  the server did not start
//   F  a statement of the script failed (text: how many ran before it, ':', the message)
struct ChildReport
{
    char verdict = 'S';
    QString text;
};

void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void report(int fd, char verdict, const char *text)
{
    // The server's lines are in its log before the parent reads it.
    std::fflush(stderr);
    writeAll(fd, &verdict, 1);
    writeAll(fd, text, std::strlen(text));
}

MYSQL *connectEmbedded()
{
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql)
        return nullptr;
    mysql_options(mysql, MYSQL_OPT_USE_EMBEDDED_CONNECTION, nullptr);
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // A failure is read from mysql_errno() by the caller.
    mysql_real_connect(mysql, nullptr, "root", nullptr, nullptr, 0, nullptr, CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS);
    return mysql;
}

// The child's work on the store: check it (script empty) or make it with the script.
// Only the server's API and plain system calls: the parent may have other threads.
void childWork(int fd, const QByteArray &log, const std::vector<QByteArray> &options, const QByteArray &script)
{
    // What the server writes before it opens its log, or instead of it, goes there too.
    const int logFd = open(log.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd >= 0) {
        dup2(logFd, STDERR_FILENO);
        close(logFd);
    }
    if (EmbeddedServer::initLibrary(options) != 0) {
        report(fd, 'S', "");
        return;
    }
    MYSQL *mysql = connectEmbedded();
    if (!mysql || mysql_errno(mysql) != 0) {
        report(fd, 'E', mysql ? mysql_error(mysql) : "out of memory");
    } else if (!script.isEmpty()) {
        // The store is made aside and durable as a whole by the clean shutdown below;
        // a commit of each statement on its own would only slow the creation down.
        static const char relaxed[] = "SET GLOBAL innodb_flush_log_at_trx_commit=0";
        bool failed = mysql_real_query(mysql, relaxed, sizeof relaxed - 1) != 0;
        int completed = 0;
        if (!failed)
            completed = SqlStatements::run(mysql, script, &failed);
        if (failed) {
            char number[16];
            std::snprintf(number, sizeof number, "%d:", completed);
            report(fd, 'F', number);
            writeAll(fd, mysql_error(mysql), std::strlen(mysql_error(mysql)));
        } else {
            report(fd, 'C', "");
        }
    } else {
        const QByteArray question = "SELECT (SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE '%tessarandb%'), "
                                    "(SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = 'tessarandb'), "
                                    "(SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'tessarandb' AND "
                                    "TABLE_NAME IN (" + tablesOfTheStore().toLatin1() + "))";
        MYSQL_RES *result = nullptr;
        if (mysql_real_query(mysql, question.constData(), question.size()) != 0
            || !(result = mysql_store_result(mysql))) {
            report(fd, 'E', mysql_error(mysql));
        } else {
            MYSQL_ROW row = mysql_fetch_row(result);
            const int containing = row && row[0] ? std::atoi(row[0]) : 0;
            const int exact = row && row[1] ? std::atoi(row[1]) : 0;
            const int tables = row && row[2] ? std::atoi(row[2]) : 0;
            mysql_free_result(result);
            if (containing == 0)
                report(fd, 'I', "it holds no database tessarandb");
            else if (exact == 0)
                report(fd, 'N', "");
            else if (tables < TableCount)
                report(fd, 'I', "tables of the database tessarandb are missing");
            else
                report(fd, 'C', "");
        }
    }
    if (mysql)
        mysql_close(mysql);
    mysql_library_end();
}

struct Waited
{
    QByteArray answer;
    int status = 0;
    // Why the child was stopped before it ended; empty when it ended by itself.
    QString cut;
};

// Reads the child's report until it ends. A child that is stuck, or a termination
// signal meanwhile, stops it: the wait never outlasts the deadline.
Waited waitForChild(pid_t pid, int fd)
{
    Waited waited;
    const QDeadlineTimer deadline(ChildDeadlineMs);
    char buffer[4096];
    for (;;) {
        if (TerminationRequest::isMarked())
            waited.cut = QStringLiteral("the start was ended by a termination signal");
        else if (deadline.hasExpired())
            waited.cut = QStringLiteral("the database server did not finish within %1 minutes").arg(ChildDeadlineMs / 60000);
        if (!waited.cut.isEmpty()) {
            kill(pid, SIGKILL);
            break;
        }
        // Short slices: the signal may reach another thread and not interrupt this one.
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 200) <= 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            waited.answer.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    while (waitpid(pid, &waited.status, 0) < 0 && errno == EINTR) {
    }
    return waited;
}

// Runs the server once in a child process on the folder: checks the store there, or
// makes it with the script. The embedded server starts only once per process, and the
// program's own server must start on the result.
ChildReport runChild(const QString &baseFolder, const QString &folder, const QByteArray &script)
{
    const std::vector<QByteArray> options = EmbeddedServer::options(baseFolder, folder);
    const QByteArray log = QFile::encodeName(EmbeddedServer::logFile(folder));
    EmbeddedServer::prepareEnvironment();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw TessaranError(QStringLiteral("Cannot start the store's check: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        throw TessaranError(QStringLiteral("Cannot start the store's check: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (pid == 0) {
        close(fds[0]);
        // A child outliving a killed program would go on writing the folder that the
        // next start removes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        signal(SIGINT, SIG_IGN);
        signal(SIGTERM, SIG_IGN);
        signal(SIGHUP, SIG_IGN);
        childWork(fds[1], log, options, script);
        _exit(0);
    }
    close(fds[1]);
    const Waited waited = waitForChild(pid, fds[0]);
    close(fds[0]);
    ChildReport result;
    if (!waited.cut.isEmpty()) {
        result.verdict = 'E';
        result.text = waited.cut;
        return result;
    }
    const QByteArray &answer = waited.answer;
    const int status = waited.status;
    if (answer.isEmpty() || !WIFEXITED(status)) {
        result.verdict = 'S';
        return result;
    }
    result.verdict = answer.at(0);
    result.text = QString::fromUtf8(answer.mid(1));
    return result;
}

bool removeFolder(const QString &folder)
{
    return !QFileInfo::exists(folder) || QDir(folder).removeRecursively();
}

void syncPath(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

void writeMarker(const QString &dataFolder)
{
    QFile marker(completeMarker(dataFolder));
    if (!marker.open(QIODevice::WriteOnly) || marker.write("complete\n") < 0 || !marker.flush())
        throw TessaranError(QStringLiteral("Cannot mark the store in %1 as complete: %2")
                                .arg(QDir::toNativeSeparators(dataFolder), marker.errorString()));
    fsync(marker.handle());
    marker.close();
    syncPath(dataFolder);
}

QString diskSpaceNote(const QString &folder, const QString &cause)
{
    struct statvfs fs{};
    const bool full = cause.contains(QLatin1String("No space left"), Qt::CaseInsensitive)
                      || cause.contains(QLatin1String("is full"), Qt::CaseInsensitive)
                      || (statvfs(QFile::encodeName(folder).constData(), &fs) == 0
                          && quint64(fs.f_bavail) * fs.f_frsize < 32ull * 1024 * 1024);
    return full ? QStringLiteral(" The disk is full: free some space on it and start the program again.") : QString();
}

QString native(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}

void create(const QString &baseFolder, const QString &dataFolder, const QString &scriptPath)
{
    QFile scriptFile(scriptPath);
    if (!scriptFile.open(QIODevice::ReadOnly))
        throw TessaranError(QStringLiteral("Cannot read the database creation script %1: %2")
                                .arg(native(scriptPath), scriptFile.errorString()));
    const QByteArray script = scriptFile.readAll() + SchemaSteps::newStoreScript();
    const QString aside = dataFolder + QStringLiteral(".new");
    if (!QDir().mkpath(EmbeddedServer::fileExchangeFolder(aside)))
        throw TessaranError(QStringLiteral("Cannot create the data folder %1%2").arg(native(aside), diskSpaceNote(dataFolder + QStringLiteral("/.."), QString())));
    StoreFolder::makePrivate(aside);
    const ChildReport made = runChild(baseFolder, aside, script);
    if (made.verdict != 'C') {
        QString cause;
        if (made.verdict == 'F') {
            const int colon = made.text.indexOf(QLatin1Char(':'));
            cause = SqlStatements::failure(QString::fromUtf8(script), made.text.left(colon).toInt(), made.text.mid(colon + 1));
        } else {
            cause = made.text;
        }
        // The folder and its log go; what the server logged is quoted.
        const QString logged = EmbeddedServer::loggedErrors(aside, 0);
        if (!logged.isEmpty() && !cause.contains(logged))
            cause = cause.isEmpty() ? logged : cause + QStringLiteral("\n") + logged;
        if (cause.isEmpty())
            cause = QStringLiteral("the database server stopped");
        const QString note = diskSpaceNote(aside, cause);
        removeFolder(aside);
        throw TessaranError(QStringLiteral("The store could not be created in the data folder %1: %2%3")
                                .arg(native(dataFolder), cause, note));
    }
    writeMarker(aside);
    if (std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(dataFolder).constData()) != 0) {
        const QString cause = QString::fromLocal8Bit(std::strerror(errno));
        removeFolder(aside);
        throw TessaranError(QStringLiteral("The store could not be moved into the data folder %1: %2")
                                .arg(native(dataFolder), cause));
    }
    syncPath(QFileInfo(dataFolder).absolutePath());
}

bool isEmptyFolder(const QString &folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

QString tablesOfTheStore()
{
    return QStringLiteral("'tblcurrency','tblexchangerate','tblfederalfundsrate','tblinflationindex','tblminimumwage','tblvat'");
}

QString completeMarker(const QString &dataFolder)
{
    return QDir::cleanPath(dataFolder) + QStringLiteral("/tessaran-store.complete");
}

QString prepare(const QString &baseFolder, const QString &dataFolder, const QString &scriptPath)
{
    const QString data = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
    // The server would fail on it in a way that never reports back.
    if (QFileInfo::exists(data) && !QFileInfo(data).isDir())
        throw TessaranError(QStringLiteral("The data folder %1 is a file, not a folder. Move the file away and start "
                                           "the program again.").arg(native(data)));
    QStringList notices;
    const QString aside = data + QStringLiteral(".new");
    if (QFileInfo::exists(aside)) {
        if (!removeFolder(aside))
            throw TessaranError(QStringLiteral("Cannot remove the unfinished store %1").arg(native(aside)));
        notices << QStringLiteral("An unfinished creation of the store was found in %1; it was removed.").arg(native(aside));
    }
    if (QFileInfo::exists(completeMarker(data)))
        return notices.join(QLatin1Char(' '));
    if (QFileInfo::exists(data) && isEmptyFolder(data))
        removeFolder(data);
    if (QFileInfo::exists(data)) {
        // A store without the marker: made by an earlier release, or by hand. It is
        // checked once; a complete one gets the marker.
        StoreFolder::requireWritable(data);
        QDir().mkpath(EmbeddedServer::fileExchangeFolder(data));
        StoreFolder::makePrivate(data);
        const qint64 logged = EmbeddedServer::logSize(data);
        const ChildReport checked = runChild(baseFolder, data, QByteArray());
        switch (checked.verdict) {
        case 'C':
            writeMarker(data);
            return notices.join(QLatin1Char(' '));
        case 'N':
            return notices.join(QLatin1Char(' '));
        case 'I': {
            const QString kept = data + QStringLiteral(".incomplete-")
                                 + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            if (std::rename(QFile::encodeName(data).constData(), QFile::encodeName(kept).constData()) != 0)
                throw TessaranError(QStringLiteral("The store in the data folder %1 is incomplete (%2) and cannot be "
                                                   "moved aside: %3")
                                        .arg(native(data), checked.text, QString::fromLocal8Bit(std::strerror(errno))));
            notices << QStringLiteral("The store in the data folder %1 was incomplete (%2): it was moved to %3 and "
                                      "is made again.")
                           .arg(native(data), checked.text, native(kept));
            break;
        }
        default: {
            const QString cause = checked.text.isEmpty() ? EmbeddedServer::loggedErrors(data, logged) : checked.text;
            throw TessaranError(QStringLiteral("The store in the data folder %1 cannot be opened: %2")
                                    .arg(native(data), cause.isEmpty() ? QStringLiteral("the database server stopped") : cause));
        }
        }
    }
    create(baseFolder, data, scriptPath);
    return notices.join(QLatin1Char(' '));
}

} // namespace StoreCreation
