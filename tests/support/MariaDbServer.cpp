/*
 * Runs a throwaway MariaDB server for one test. The constructor picks a port, creates the data
 * folder with mariadb-install-db inside the object's temporary folder and then calls start().
 * start() launches mariadbd with every path pointing into that folder and polls mariadb-admin
 * until it answers. stop() and kill() end the process, and start() can bring it back later on the
 * same data folder and port. rootSql() and writeOptionFile() reach the running server through the
 * socket, and any failure during setup or in a client ends the test run with qFatal.
 */
#include "tests/support/MariaDbServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

QStringList userOption()
{
    // mariadbd refuses to run as root unless told to.
    return geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}

// Asks the system for an unused loopback port by listening on port 0 and reading back the port it
// was given. The probe closes when it goes out of scope, so the port is free again by the time
// mariadbd binds it.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        qFatal("no free port on 127.0.0.1");
    return probe.serverPort();
}

} // namespace

// Members are initialised in declaration order, so m_folder exists before the port is chosen and
// before the body uses its paths.
MariaDbServer::MariaDbServer()
    : m_port(freePort())
{
    // The data folder must exist before mariadbd can start, so installation runs to completion
    // first. It gets up to two minutes, and a timeout or a nonzero exit stops the run with the
    // tool's stderr.
    QProcess install;
    install.start(QStringLiteral("mariadb-install-db"),
                  QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_folder.filePath(QStringLiteral("data")),
                              QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db")}
                      + userOption());
    if (!install.waitForFinished(120000) || install.exitCode() != 0)
        qFatal("mariadb-install-db failed: %s", install.readAllStandardError().constData());
    start();
}

// Only a live process is stopped, so destroying the object after kill() or stop() does nothing
// more here; the temporary folder member then removes the data.
MariaDbServer::~MariaDbServer()
{
    if (running())
        stop();
}

QString MariaDbServer::socket() const
{
    return m_folder.filePath(QStringLiteral("sock"));
}

void MariaDbServer::start()
{
    // The server binary is named by absolute path, while the client tools are found through PATH.
    m_server.setProgram(QStringLiteral("/usr/sbin/mariadbd"));
    // --no-defaults keeps the machine's option files out. Every file the server writes goes into
    // m_folder, and --bind-address limits TCP to loopback on m_port.
    m_server.setArguments(QStringList{QStringLiteral("--no-defaults"),
                                      QStringLiteral("--datadir=") + m_folder.filePath(QStringLiteral("data")),
                                      QStringLiteral("--socket=") + socket(),
                                      QStringLiteral("--port=%1").arg(m_port),
                                      QStringLiteral("--bind-address=127.0.0.1"),
                                      QStringLiteral("--pid-file=") + m_folder.filePath(QStringLiteral("mariadbd.pid")),
                                      QStringLiteral("--log-error=") + m_folder.filePath(QStringLiteral("server.log")),
                                      QStringLiteral("--innodb-log-file-size=8M"),
                                      QStringLiteral("--innodb-buffer-pool-size=32M"),
                                      QStringLiteral("--skip-log-bin")}
                          + userOption());
    // A test that aborts runs no destructor: the server must not outlive it.
    m_server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_server.start();
    if (!m_server.waitForStarted())
        qFatal("mariadbd did not start");
    // Polls for up to 60 s, giving each ping 10 s and pausing 100 ms between tries. A successful
    // ping returns at once. If mariadbd has already exited, the loop breaks early instead of
    // waiting out the deadline.
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QProcess ping;
        ping.start(QStringLiteral("mariadb-admin"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket(),
                                                     QStringLiteral("--user=root"), QStringLiteral("ping")});
        if (ping.waitForFinished(10000) && ping.exitCode() == 0)
            return;
        if (!running())
            break;
        QThread::msleep(100);
    }
    // Reached on timeout or early exit; the last 2000 bytes of the server's own log go into the
    // fatal message.
    QFile log(m_folder.filePath(QStringLiteral("server.log")));
    log.open(QIODevice::ReadOnly);
    qFatal("mariadbd did not come up: %s", log.readAll().right(2000).constData());
}

void MariaDbServer::stop()
{
    // On Unix terminate() sends SIGTERM, which mariadbd handles as a shutdown. After a minute
    // without exit it falls back to SIGKILL.
    m_server.terminate();
    if (!m_server.waitForFinished(60000))
        kill();
}

void MariaDbServer::kill()
{
    ::kill(pid_t(m_server.processId()), SIGKILL);
    // Waiting lets QProcess notice the exit, so running() turns false before start() is called
    // again.
    m_server.waitForFinished(30000);
}

QString MariaDbServer::rootSql(const QString &sql) const
{
    // --batch with --skip-column-names gives bare tab-separated rows, and trimmed() drops the
    // final newline. For example, "SELECT 1" answers "1".
    QProcess client;
    client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket(),
                                             QStringLiteral("--user=root"), QStringLiteral("--batch"),
                                             QStringLiteral("--skip-column-names"), QStringLiteral("-e"), sql});
    if (!client.waitForFinished(60000) || client.exitCode() != 0)
        qFatal("mariadb failed on %s: %s", qPrintable(sql), client.readAllStandardError().constData());
    return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
}

void MariaDbServer::writeOptionFile(const QString &home, const QString &user, const QString &password, bool overTcp) const
{
    QFile file(home + QStringLiteral("/.my.cnf"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    // For user "app", password "pw" and overTcp false, the text is
    // "[tessaran]\nuser=app\nsocket=<folder>/sock\npassword=pw\n". With overTcp true, host and
    // port lines replace the socket line.
    QString text = QStringLiteral("[tessaran]\nuser=%1\n").arg(user);
    text += overTcp ? QStringLiteral("host=127.0.0.1\nport=%1\n").arg(m_port) : QStringLiteral("socket=%1\n").arg(socket());
    if (!password.isEmpty())
        text += QStringLiteral("password=%1\n").arg(password);
    file.write(text.toUtf8());
    // Permissions are set after the write and leave only the owner able to read or write the file.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}
