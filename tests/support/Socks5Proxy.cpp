/*
 * Acts as a minimal SOCKS5 proxy on a loopback port for tests. Each accepted client gets a shared
 * Session, which read() moves through the greeting, an optional username/password login and a
 * CONNECT request; after that, bytes pass both ways between the client and a target socket. Every
 * login and connect request seen is kept in m_logins and m_connects until clearRecords().
 * m_required decides whether a login is demanded and which one passes. Only lambdas connected to a
 * session's sockets hold the session, and its QPointer fields become null once a socket has been
 * deleted.
 */
#include "tests/support/Socks5Proxy.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QtEndian>

#include <initializer_list>

namespace {

constexpr char Version = 0x05;
constexpr char LoginVersion = 0x01;
constexpr char NoAuthentication = 0x00;
constexpr char UserAndPassword = 0x02;
constexpr char NoAcceptableMethod = char(0xFF);
constexpr char CommandConnect = 0x01;
constexpr char AddressIPv4 = 0x01;
constexpr char AddressHostName = 0x03;

// Reply codes of a request.
constexpr char Succeeded = 0x00;
constexpr char GeneralFailure = 0x01;
constexpr char HostUnreachable = 0x04;
constexpr char ConnectionRefused = 0x05;
constexpr char CommandNotSupported = 0x07;
constexpr char AddressTypeNotSupported = 0x08;

// Built from a brace list so that zero bytes are kept, which a C string literal would end at.
QByteArray bytes(std::initializer_list<char> values)
{
    return QByteArray(values.begin(), qsizetype(values.size()));
}

// The answer to a request, with the address and port the proxy connected from.
QByteArray requestReply(char code, quint32 boundAddress = 0, quint16 boundPort = 0)
{
    QByteArray reply = bytes({Version, code, 0x00, AddressIPv4});
    char field[4];
    qToBigEndian(boundAddress, field);
    reply.append(field, 4);
    qToBigEndian(boundPort, field);
    return reply.append(field, 2);
}

} // namespace

struct Socks5Proxy::Session
{
    enum class Stage { Greeting, Login, Request, Connecting, Relay, Closed };

    QPointer<QTcpSocket> client;
    QPointer<QTcpSocket> target;
    Stage stage = Stage::Greeting;
    // TCP can split or join protocol messages, so input gathers here until a whole message is
    // present.
    QByteArray pending; // read from the client, not yet handled
    // Kept so that later connect records show which login asked for them.
    Login login;

    // Answers (when there is an answer) and ends the session.
    void refuse(const QByteArray &reply)
    {
        // Marked Closed first, so any input still arriving is dropped by read().
        stage = Stage::Closed;
        pending.clear();
        client->write(reply);
        client->disconnectFromHost();
    }
};

Socks5Proxy::Socks5Proxy(QObject *parent)
    : QObject(parent)
{
    // Drains every pending connection on each signal. Both lambdas capture the shared Session,
    // which keeps it alive as long as the client's connections exist.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            const auto session = std::make_shared<Session>();
            session->client = client;
            connect(client, &QTcpSocket::readyRead, this, [this, session] { read(session); });
            connect(client, &QTcpSocket::disconnected, this, [session] {
                session->stage = Session::Stage::Closed;
                // Closing the target triggers its stateChanged handler, which deletes it.
                if (session->target)
                    session->target->disconnectFromHost();
                session->client->deleteLater();
            });
        }
    });
}

Socks5Proxy::~Socks5Proxy()
{
    // Sessions still open close as the server goes; their ends must not reach this
    // half-destroyed object.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

bool Socks5Proxy::listen()
{
    // No port is given, so the system picks a free one.
    return m_server.listen(QHostAddress::LocalHost);
}

void Socks5Proxy::clearRecords()
{
    m_logins.clear();
    m_connects.clear();
}

void Socks5Proxy::read(const std::shared_ptr<Session> &session)
{
    // Each handler returns true after advancing a stage, so a greeting, login and request that
    // arrive in one read are all handled in this one call.
    session->pending += session->client->readAll();
    for (;;) {
        switch (session->stage) {
        case Session::Stage::Greeting:
            if (!readGreeting(*session))
                return;
            break;
        case Session::Stage::Login:
            if (!readLogin(*session))
                return;
            break;
        case Session::Stage::Request:
            if (!readRequest(session))
                return;
            break;
        case Session::Stage::Connecting: // what comes early waits for the target
            return;
        case Session::Stage::Relay:
            // This also flushes bytes held back during Connecting, because the connected handler
            // calls read() again.
            if (session->target)
                session->target->write(session->pending);
            session->pending.clear();
            return;
        case Session::Stage::Closed:
            session->pending.clear();
            return;
        }
    }
}

bool Socks5Proxy::readGreeting(Session &session)
{
    const QByteArray &in = session.pending;
    // Two bytes are needed first: the version and the count of offered methods.
    if (in.size() < 2)
        return false;
    if (in.at(0) != Version) {
        session.refuse({});
        return false;
    }
    // For 05 02 00 02 the length is 4 and the offered methods are 00 and 02.
    const qsizetype length = 2 + quint8(in.at(1));
    if (in.size() < length)
        return false;
    const QByteArray methods = in.mid(2, length - 2);
    session.pending.remove(0, length);
    // No required user means no authentication; otherwise only username/password is accepted, and
    // the client must offer that exact method.
    const char method = m_required.user.isEmpty() ? NoAuthentication : UserAndPassword;
    if (!methods.contains(method)) {
        session.refuse(bytes({Version, NoAcceptableMethod}));
        return false;
    }
    session.client->write(bytes({Version, method}));
    session.stage = method == NoAuthentication ? Session::Stage::Request : Session::Stage::Login;
    return true;
}

bool Socks5Proxy::readLogin(Session &session)
{
    const QByteArray &in = session.pending;
    if (in.size() < 2)
        return false;
    if (in.at(0) != LoginVersion) {
        session.refuse(bytes({LoginVersion, 0x01}));
        return false;
    }
    const qsizetype userLength = quint8(in.at(1));
    // With userLength 1 this needs four bytes, so the password length at index 3 can be read. User
    // "u" with password "pw" takes six bytes in all.
    if (in.size() < 3 + userLength)
        return false;
    const qsizetype passwordLength = quint8(in.at(2 + userLength));
    if (in.size() < 3 + userLength + passwordLength)
        return false;
    const Login login{in.mid(2, userLength), in.mid(3 + userLength, passwordLength)};
    session.pending.remove(0, 3 + userLength + passwordLength);
    // Recorded before checking, so rejected logins appear in the records too.
    m_logins << login;
    if (login.user != m_required.user || login.password != m_required.password) {
        session.refuse(bytes({LoginVersion, 0x01}));
        return false;
    }
    session.client->write(bytes({LoginVersion, 0x00}));
    session.login = login;
    session.stage = Session::Stage::Request;
    return true;
}

bool Socks5Proxy::readRequest(const std::shared_ptr<Session> &session)
{
    const QByteArray &in = session->pending;
    // Five bytes cover the version, command, reserved byte, address type and the first address
    // byte, which is the host name length.
    if (in.size() < 5)
        return false;
    if (in.at(0) != Version) {
        session->refuse(requestReply(GeneralFailure));
        return false;
    }
    Connect request;
    qsizetype length = 0;
    if (in.at(3) == AddressIPv4) {
        // 4 header bytes, 4 address bytes and 2 port bytes make 10 in all.
        length = 4 + 4 + 2;
        if (in.size() < length)
            return false;
        request.host = QHostAddress(qFromBigEndian<quint32>(in.constData() + 4)).toString().toLatin1();
    } else if (in.at(3) == AddressHostName) {
        // A host named "db" gives 5 + 2 + 2 = 11 bytes.
        length = 5 + quint8(in.at(4)) + 2;
        if (in.size() < length)
            return false;
        request.host = in.mid(5, quint8(in.at(4)));
    } else {
        session->refuse(requestReply(AddressTypeNotSupported));
        return false;
    }
    request.port = qFromBigEndian<quint16>(in.constData() + length - 2);
    const bool isConnect = in.at(1) == CommandConnect;
    // The request is consumed before an unsupported command is refused, so the command is checked
    // only after the whole request has arrived.
    session->pending.remove(0, length);
    if (!isConnect) {
        session->refuse(requestReply(CommandNotSupported));
        return false;
    }
    request.login = session->login;
    m_connects << request;
    openTarget(session, request);
    return true;
}

void Socks5Proxy::openTarget(const std::shared_ptr<Session> &session, const Connect &request)
{
    // While Connecting, client bytes stay in pending instead of going to a target that is not yet
    // open.
    session->stage = Session::Stage::Connecting;
    // A child of the server, so that the destructor finds it with the clients.
    QTcpSocket *target = new QTcpSocket(&m_server);
    session->target = target;
    connect(target, &QTcpSocket::connected, this, [this, session] {
        // The success reply carries the proxy's own local address and port on the target
        // connection.
        session->client->write(requestReply(Succeeded, session->target->localAddress().toIPv4Address(),
                                            session->target->localPort()));
        session->stage = Session::Stage::Relay;
        read(session);
    });
    // The client may already be gone while the target still sends, so its pointer is checked
    // before writing.
    connect(target, &QTcpSocket::readyRead, this, [session] {
        const QByteArray answer = session->target->readAll();
        if (session->client)
            session->client->write(answer);
    });
    // A target that closes, or cannot be reached, ends the session.
    connect(target, &QTcpSocket::stateChanged, this, [session](QAbstractSocket::SocketState state) {
        if (state != QAbstractSocket::UnconnectedState)
            return;
        // A session still Connecting never reached its target, so the socket error becomes a reply
        // code. After Relay the client is simply disconnected.
        if (session->stage == Session::Stage::Connecting) {
            const QAbstractSocket::SocketError error = session->target->error();
            session->refuse(requestReply(error == QAbstractSocket::ConnectionRefusedError ? ConnectionRefused
                                         : error == QAbstractSocket::HostNotFoundError  ? HostUnreachable
                                                                                        : GeneralFailure));
        } else if (session->client) {
            session->client->disconnectFromHost();
        }
        session->target->deleteLater();
    });
    // An IPv4 request was stored as dotted text, so connectToHost() takes both address types as
    // strings.
    target->connectToHost(QString::fromLatin1(request.host), request.port);
}
