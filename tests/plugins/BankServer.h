#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 standing in for the central bank's web server:
// every request is recorded and answered by the handler the test sets.
class BankServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // as sent: a path and query, or a full address through a proxy
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    struct Response
    {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool hold = false; // never answer: a server that does not respond

        static Response ok(const QByteArray &body, const QByteArray &contentType = "application/xml; charset=windows-1251");
        static Response answer(int code, const QByteArray &reason, const QByteArray &body = {});
        static Response redirect(const QByteArray &location);
        static Response silent();
    };
    using Handler = std::function<Response(const Request &)>;

    explicit BankServer(QObject *parent = nullptr);
    ~BankServer() override;

    bool listen();
    // http://127.0.0.1:<port>
    QString address() const;
    quint16 port() const { return m_server.serverPort(); }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Every request answers with this.
    void serve(const Response &response);

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // A saved answer of the bank, from the samples next to the tests.
    static QByteArray sample(const QString &name);

signals:
    void requestReceived(const BankServer::Request &request);

private:
    void read(QTcpSocket *socket);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
