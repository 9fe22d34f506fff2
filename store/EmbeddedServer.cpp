#include "store/EmbeddedServer.h"

#include "store/DatabaseThread.h"

#include "platform/TessaranError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <mysql.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace EmbeddedServer {

namespace {

QString &runningDataFolder()
{
    static QString folder;
    return folder;
}

// The data folder's own name for the exchange folder: a name the server never takes for
// a database.
const QString FileExchangeName = QStringLiteral("#files");

} // namespace

QString fileExchangeFolder(const QString &dataFolder)
{
    return QDir::cleanPath(dataFolder) + QLatin1Char('/') + FileExchangeName;
}

std::vector<QByteArray> options(const QString &baseFolder, const QString &dataFolder)
{
    const QString data = QDir::cleanPath(dataFolder);
    return {
        QByteArrayLiteral("tessaran"),
        // Only the program's own options: a system MariaDB's option files name
        // plug-ins and settings this server does not have.
        QByteArrayLiteral("--no-defaults"),
        "--basedir=" + QFile::encodeName(QDir::cleanPath(baseFolder)),
        "--datadir=" + QFile::encodeName(data),
        QByteArrayLiteral("--lower-case-table-names=1"),
        QByteArrayLiteral("--character-set-server=utf8mb4"),
        QByteArrayLiteral("--collation-server=utf8mb4_general_ci"),
        QByteArrayLiteral("--default-storage-engine=InnoDB"),
        // Keep the server's notes off the user's terminal, in a log beside the data;
        // errors reach callers as exceptions.
        QByteArrayLiteral("--log-warnings=0"),
        "--log-error=" + QFile::encodeName(logFile(data)),
        QByteArrayLiteral("--skip-name-resolve"),
        // Free SQL reads and writes files only in one folder of the store's own.
        "--secure-file-priv=" + QFile::encodeName(fileExchangeFolder(data)),
        "--ignore-db-dir=" + QFile::encodeName(FileExchangeName),
        // Every acknowledged commit is on disk, whole pages included: the redo log is
        // written and fsync'ed at each commit, and pages go through the doublewrite
        // buffer, fsync'ed before they are written in place. Reads and writes go through
        // the system's file cache (fsync, not O_DIRECT): durability rests on those
        // fsyncs, not on bypassing the cache, and a start then reads what an earlier
        // start or the store's making left in the cache instead of the disk.
        QByteArrayLiteral("--innodb-flush-log-at-trx-commit=1"),
        QByteArrayLiteral("--innodb-doublewrite=1"),
        QByteArrayLiteral("--innodb-flush-method=fsync"),
        QByteArrayLiteral("--innodb-log-file-buffering=ON"),
        // A desktop program's footprint: no preallocated files, small logs and caches,
        // one thread per kind of background work, no statistics tables. The buffer
        // pool holds what a start reads (the catalogue with its flags, a few MB), the
        // upper levels of the rates' index, and the pages a large write (an import of
        // 100,000 rates) changes before its commit, which a smaller pool writes out and
        // reads back again and again. It takes memory only as pages are used: an idle
        // start reads no more than it did with a pool of 8 MB. The rates clients ask
        // again are kept by the program itself (RateHistoryCache), not by the pool.
        QByteArrayLiteral("--innodb-buffer-pool-size=32M"),
        QByteArrayLiteral("--innodb-buffer-pool-dump-at-shutdown=0"),
        QByteArrayLiteral("--innodb-buffer-pool-load-at-startup=0"),
        QByteArrayLiteral("--innodb-log-file-size=4M"),
        QByteArrayLiteral("--innodb-log-buffer-size=2M"),
        QByteArrayLiteral("--innodb-data-file-path=ibdata1:4M:autoextend"),
        QByteArrayLiteral("--innodb-autoextend-increment=1"),
        // InnoDB makes its temporary tablespace anew at every start: at the size that
        // start needs (its undo logs), so that it is made once, not extended twice.
        QByteArrayLiteral("--innodb-temp-data-file-path=ibtmp1:3M:autoextend"),
        QByteArrayLiteral("--innodb-purge-threads=1"),
        QByteArrayLiteral("--innodb-read-io-threads=1"),
        QByteArrayLiteral("--innodb-write-io-threads=1"),
        QByteArrayLiteral("--innodb-sort-buffer-size=64K"),
        QByteArrayLiteral("--performance-schema=OFF"),
        QByteArrayLiteral("--key-buffer-size=64K"),
        QByteArrayLiteral("--aria-pagecache-buffer-size=1M"),
        QByteArrayLiteral("--aria-log-file-size=1M"),
        QByteArrayLiteral("--query-cache-size=0"),
        QByteArrayLiteral("--query-cache-type=0"),
        QByteArrayLiteral("--table-open-cache=64"),
        QByteArrayLiteral("--table-definition-cache=64"),
        QByteArrayLiteral("--thread-cache-size=0"),
        QByteArrayLiteral("--host-cache-size=0"),
    };
}

void prepareEnvironment()
{
    // The server creates its files with the mode of UMASK and its folders with that of
    // UMASK_DIR: the store is the user's alone.
    qputenv("UMASK", "0600");
    qputenv("UMASK_DIR", "0700");
}

int initLibrary(const std::vector<QByteArray> &options)
{
    std::vector<char *> argv;
    for (const QByteArray &o : options)
        argv.push_back(const_cast<char *>(o.constData()));
    argv.push_back(nullptr);
    static const char *groups[] = {"embedded", "server", "tessaran_server", nullptr};
    // The server sets the process umask, which is the program's own again afterwards.
    const mode_t programUmask = umask(077);
    // --log-error points the process's stderr at the log; the program keeps its own.
    const int programStderr = dup(STDERR_FILENO);
    const int failed = mysql_library_init(int(options.size()), argv.data(), const_cast<char **>(groups));
    if (programStderr >= 0) {
        dup2(programStderr, STDERR_FILENO);
        close(programStderr);
    }
    umask(programUmask);
    return failed;
}

QString logFile(const QString &dataFolder)
{
    return QDir::cleanPath(dataFolder) + QStringLiteral("/server.log");
}

qint64 logSize(const QString &dataFolder)
{
    return QFileInfo(logFile(dataFolder)).size();
}

QString loggedErrors(const QString &dataFolder, qint64 from)
{
    QFile log(logFile(dataFolder));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    log.seek(qMax(from, log.size() - 65536));
    QStringList errors;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const int start = line.indexOf("ERROR");
        if (start < 0)
            continue;
        QString text = QString::fromUtf8(line.mid(start + 5)).trimmed();
        text.remove(QRegularExpression(QStringLiteral("^[:\\]\\s\"]+|\"?\\s*errno: \\d+$")));
        if (!text.isEmpty() && !errors.contains(text))
            errors << text;
    }
    return errors.mid(qMax(0, errors.size() - 3)).join(QLatin1Char('\n'));
}

void startForServerConnections()
{
    if (!runningDataFolder().isEmpty())
        return;
    QByteArray folder = QFile::encodeName(QDir::tempPath() + QStringLiteral("/tessaran-client-XXXXXX"));
    if (!mkdtemp(folder.data()))
        throw TessaranError(QStringLiteral("Cannot create a folder in %1 for the database library")
                                .arg(QDir::toNativeSeparators(QDir::tempPath())));
    const std::vector<QByteArray> argv = {
        QByteArrayLiteral("tessaran"),
        QByteArrayLiteral("--no-defaults"),
        "--datadir=" + folder,
        QByteArrayLiteral("--innodb=OFF"),
        QByteArrayLiteral("--default-storage-engine=MyISAM"),
        QByteArrayLiteral("--default-tmp-storage-engine=MyISAM"),
        QByteArrayLiteral("--log-warnings=0"),
        "--log-error=" + folder + "/server.log",
    };
    int failed = 0;
    DatabaseThread::run([&] { failed = initLibrary(argv); });
    if (failed != 0) {
        QDir(QFile::decodeName(folder)).removeRecursively();
        throw TessaranError(QStringLiteral("The database library could not start"));
    }
    runningDataFolder() = QFile::decodeName(folder);
    DatabaseThread::runAtExit([folder] {
        mysql_library_end();
        QDir(QFile::decodeName(folder)).removeRecursively();
    });
}

void start(const QString &baseFolder, const QString &dataFolder)
{
    const QString data = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
    if (!runningDataFolder().isEmpty()) {
        if (runningDataFolder() != data)
            throw TessaranError(QStringLiteral("The database server already runs on the data folder %1").arg(runningDataFolder()));
        return;
    }
    // Made again here when the user removed it, so it is made private here too.
    const QString exchange = fileExchangeFolder(data);
    if (!QDir().mkpath(exchange)
        || !QFile::setPermissions(exchange, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser))
        throw TessaranError(QStringLiteral("Cannot create the data folder %1").arg(data));
    const std::vector<QByteArray> argv = options(baseFolder, data);
    const qint64 logged = logSize(data);
    prepareEnvironment();
    int failed = 0;
    DatabaseThread::run([&] { failed = initLibrary(argv); });
    if (failed != 0) {
        const QString cause = loggedErrors(data, logged);
        throw TessaranError(QStringLiteral("The store in the data folder %1 cannot be opened: %2")
                                .arg(QDir::toNativeSeparators(data),
                                     cause.isEmpty() ? QStringLiteral("the database server could not start") : cause));
    }
    runningDataFolder() = data;
    DatabaseThread::runAtExit([] { mysql_library_end(); });
}

} // namespace EmbeddedServer
