/*
 * Serves HTTP on the loopback interface for tests. Each connection's bytes build up per socket
 * until a blank line ends a request. The request is then parsed, recorded, announced by
 * requestReceived and answered by the handler, or with 404 when no handler is set. Answers either
 * carry a Content-Length body, or, when streamChunk is set, have a body that ends when the
 * connection closes and that sendMore keeps topping up from bytesWritten, tracked in m_streams.
 * Both per-socket maps drop a socket when it disconnects. The Response factories build the plain,
 * error, redirect, silent, streamed and compressed cases.
 */
#include "tests/support/BankServer.h"

#include <QDate>
#include <QFile>
#include <QTcpSocket>

namespace {

// What is kept waiting in a socket of a stream: enough to keep the client busy.
constexpr qint64 StreamBuffer = 256 * 1024;

} // namespace

BankServer::Response BankServer::Response::ok(const QByteArray &body, const QByteArray &contentType)
{
    Response response;
    response.headers = {{"Content-Type", contentType}};
    response.body = body;
    return response;
}

BankServer::Response BankServer::Response::answer(int code, const QByteArray &reason, const QByteArray &body)
{
    Response response;
    response.status = code;
    response.reason = reason;
    response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    response.body = body;
    return response;
}

BankServer::Response BankServer::Response::redirect(const QByteArray &location)
{
    Response response = answer(302, "Found");
    response.headers << qMakePair(QByteArray("Location"), location);
    return response;
}

BankServer::Response BankServer::Response::silent()
{
    Response response;
    response.hold = true;
    return response;
}

BankServer::Response BankServer::Response::stream(qint64 bytes)
{
    // The body is only the opening of the document; the repeated records follow it with no closing
    // tag.
    Response response = ok("<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"R01235\">");
    response.streamChunk = QByteArray("<Record Date=\"01.09.2018\" Id=\"R01235\"><Nominal>1</Nominal><Value>68,0447</Value></Record>\n")
                               .repeated(100);
    // The count covers everything after the body, so the whole answer body totals `bytes`: with a
    // 100-byte opening, stream(1000) sends 900 chunk bytes. A negative count stays -1, without
    // end.
    response.streamBytes = bytes < 0 ? -1 : bytes - response.body.size();
    return response;
}

BankServer::Response BankServer::Response::compressed(const QByteArray &encoding, qint64 decodedBytes, bool corrupt)
{
    // qCompress gives a zlib stream after a 4-byte length: the "deflate" of HTTP. Its
    // deflate data between the 2-byte header and the 4-byte check serves gzip too; the
    // gzip check bytes are never reached, as the reader stops at its limit.
    const QByteArray zlib = qCompress(QByteArray(decodedBytes, '\0'), 9).mid(4);
    QByteArray body;
    if (encoding == "deflate") {
        body = zlib;
    } else {
        body = QByteArray::fromHex("1f8b0800000000000003");
        // For gzip, the deflate data is zlib without its 2-byte header and 4-byte check, followed
        // by 8 zero trailer bytes.
        body += corrupt ? QByteArray("this is not deflate data, only text after a gzip header").repeated(20)
                        : zlib.mid(2, zlib.size() - 6) + QByteArray(8, '\0');
    }
    Response response = ok(body);
    response.headers << qMakePair(QByteArray("Content-Encoding"), encoding);
    return response;
}

BankServer::BankServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // The loop drains every waiting connection, since one newConnection signal may cover
        // several.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            // Streaming is driven from here: each flushed write lets sendMore queue more.
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { sendMore(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_pending.remove(socket);
                m_streams.remove(socket);
                // deleteLater is used because this runs inside a signal of the socket itself.
                socket->deleteLater();
            });
        }
    });
}

BankServer::~BankServer()
{
    // Connections still open close as the server goes; their ends must not reach this
    // half-destroyed object.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

bool BankServer::listen()
{
    // With no port given, a free port is chosen; address() and port() read it back.
    return m_server.listen(QHostAddress::LocalHost);
}

QString BankServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void BankServer::serve(const Response &response)
{
    // The response is captured by value, so every request gets the same copy.
    m_handler = [response](const Request &) { return response; };
}

QByteArray BankServer::sample(const QString &name)
{
    // A missing sample stops the test run, because no answer could be built without it.
    QFile file(qEnvironmentVariable("TESSARAN_SOURCE_DIR") + QStringLiteral("/tests/plugins/samples/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot read the sample %s", qPrintable(file.fileName()));
    return file.readAll();
}

void BankServer::read(QTcpSocket *socket)
{
    // Bytes are kept per socket, so a request split over several reads is joined before it is
    // parsed.
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    // Requests of the bank download are GETs without a body: one ends with the blank line.
    for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
        // Lines are split on '\n' and trimmed later, which drops each '\r'.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // Removing the request and its blank line leaves any following request at the front for
        // the next pass.
        buffer.remove(0, end + 4);
        Request request;
        // "GET /x?y=1 HTTP/1.1" gives method GET and target /x?y=1; value() yields empty bytes for
        // missing parts.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            // Lines with no name before the colon are skipped; names are lower-cased so lookups do
            // not depend on case.
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        m_requests << request;
        emit requestReceived(request);
        const Response response = m_handler ? m_handler(request) : Response::answer(404, "Not Found");
        // A held request writes nothing and leaves the socket open; it is still recorded.
        if (response.hold)
            continue;
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
        for (const auto &header : response.headers)
            answer += header.first + ": " + header.second + "\r\n";
        if (response.streamChunk.isEmpty()) {
            // A fixed length tells the client where the answer ends, so the connection can stay
            // open.
            answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n" + response.body;
            socket->write(answer);
            continue;
        }
        // With no length, closing the connection is what ends the body.
        answer += "Connection: close\r\n\r\n" + response.body;
        socket->write(answer);
        m_streams.insert(socket, {response.streamChunk, response.streamBytes});
        // The first fill happens here; later fills come from bytesWritten.
        sendMore(socket);
    }
}

void BankServer::sendMore(QTcpSocket *socket)
{
    const auto stream = m_streams.find(socket);
    if (stream == m_streams.end())
        return;
    // Writes until about StreamBuffer bytes are queued, then waits for the client to read.
    while (socket->bytesToWrite() < StreamBuffer) {
        // When the count reaches zero, the stream ends by closing the connection.
        if (stream->left == 0) {
            m_streams.erase(stream);
            socket->disconnectFromHost();
            return;
        }
        // Endless streams write whole chunks; otherwise the last write is cut short: with 150 left
        // and a 100-byte chunk, 100 then 50 bytes go out.
        const qint64 size = stream->left < 0 ? stream->chunk.size() : qMin<qint64>(stream->left, stream->chunk.size());
        socket->write(stream->chunk.constData(), size);
        if (stream->left > 0)
            stream->left -= size;
    }
}

QByteArray BankServer::dollarDays(int count)
{
    QByteArray answer = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"R01235\">";
    // The first day is a Monday; a Friday steps 3 days, so weekends are skipped.
    QDate day(2000, 1, 3);
    for (int i = 0; i < count; ++i, day = day.addDays(day.dayOfWeek() == 5 ? 3 : 1))
        answer += "<Record Date=\"" + day.toString(QStringLiteral("dd.MM.yyyy")).toLatin1()
                  + "\" Id=\"R01235\"><Nominal>1</Nominal><Value>28," + QByteArray::number(1000 + i % 9000) + "</Value></Record>";
    return answer + "</ValCurs>";
}
