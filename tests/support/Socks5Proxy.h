// Socks5Proxy (tessaran_test_proxy): a SOCKS5 proxy on 127.0.0.1 that records what passes it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <memory>

class QTcpSocket;

// A small SOCKS5 proxy on 127.0.0.1 (RFC 1928, CONNECT only, addresses as IPv4 or host
// name) that relays bytes both ways between its client and the target. It takes the
// method without authentication, or, once credentials are required, only the
// username/password method of RFC 1929. Every login offered and every CONNECT is recorded.
class Socks5Proxy : public QObject
{
    Q_OBJECT

public:
    struct Login
    {
        QByteArray user;
        QByteArray password;
    };

    struct Connect
    {
        QByteArray host; // as the client sent it: an IPv4 address in text, or a host name
        quint16 port = 0;
        Login login;     // empty without authentication
    };

    explicit Socks5Proxy(QObject *parent = nullptr);
    ~Socks5Proxy() override;

    bool listen();
    quint16 port() const { return m_server.serverPort(); }

    // Clients must log in with these; empty ones take clients without authentication.
    void requireLogin(const Login &login) { m_required = login; }

    const QList<Login> &logins() const { return m_logins; }
    const QList<Connect> &connects() const { return m_connects; }
    void clearRecords();

private:
    struct Session;

    void read(const std::shared_ptr<Session> &session);
    bool readGreeting(Session &session);
    bool readLogin(Session &session);
    bool readRequest(const std::shared_ptr<Session> &session);
    void openTarget(const std::shared_ptr<Session> &session, const Connect &request);

    QTcpServer m_server;
    Login m_required;
    QList<Login> m_logins;
    QList<Connect> m_connects;
};
