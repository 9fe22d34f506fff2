// BankServer (tessaran_test_bank): the bank's web server on 127.0.0.1, answering as the test says.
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
        // Not empty: after the body, this is sent again and again, `streamBytes` bytes in
        // all or without end when it is negative; the answer then has no length and ends
        // when the connection closes.
        QByteArray streamChunk;
        qint64 streamBytes = -1;

        static Response ok(const QByteArray &body, const QByteArray &contentType = "application/xml; charset=windows-1251");
        static Response answer(int code, const QByteArray &reason, const QByteArray &body = {});
        static Response redirect(const QByteArray &location);
        static Response silent();
        // A 200 answer of `bytes` bytes of rate records, or without end for -1, sent as
        // it is read.
        static Response stream(qint64 bytes);
        // A 200 answer whose body (`encoding`: "gzip" or "deflate") decodes to
        // `decodedBytes` zero bytes; `corrupt`: a gzip header followed by bytes that are
        // no deflate data.
        static Response compressed(const QByteArray &encoding, qint64 decodedBytes, bool corrupt = false);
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
    // The central bank's answer of `count` working days of the dollar from 03.01.2000 on.
    static QByteArray dollarDays(int count);

signals:
    void requestReceived(const BankServer::Request &request);

private:
    void read(QTcpSocket *socket);
    void sendMore(QTcpSocket *socket);

    struct Stream
    {
        QByteArray chunk;
        qint64 left; // negative: without end
    };
    QHash<QTcpSocket *, Stream> m_streams;

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
