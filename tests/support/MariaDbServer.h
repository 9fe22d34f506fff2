// MariaDbServer (tessaran_test_mariadb): a real mariadbd on a private socket and port with a data folder of its own.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A MariaDB server for one test: its data folder made by mariadb-install-db in a
// temporary directory, listening on a socket there and on a free port of 127.0.0.1,
// reading no option file of the machine; stopped (and its folder removed) by the
// destructor. Runs as the current user (root in CI, with --user=root). Its root account
// has no password.
class MariaDbServer
{
public:
    MariaDbServer();
    ~MariaDbServer();
    MariaDbServer(const MariaDbServer &) = delete;
    MariaDbServer &operator=(const MariaDbServer &) = delete;

    // Starts the server (again, on the same data folder and port after stop() or kill()),
    // waiting until it answers; qFatal when it does not come up.
    void start();
    // A clean shutdown; kill() ends it at once, as a crash or a pulled cable would.
    void stop();
    void kill();
    bool running() const { return m_server.state() != QProcess::NotRunning; }

    QString socket() const;
    int port() const { return m_port; }

    // Runs statements as the server's root through the mariadb client; answers its output
    // (tab-separated rows without headers), qFatal when they fail.
    QString rootSql(const QString &sql) const;

    // Writes a ~/.my.cnf into `home` whose [tessaran] group reaches this server as the
    // user (over the socket, or over TCP/IP on 127.0.0.1), with the password unless empty.
    void writeOptionFile(const QString &home, const QString &user, const QString &password = QString(),
                         bool overTcp = false) const;

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    int m_port = 0;
};
