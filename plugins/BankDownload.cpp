/*
 * Performs one GET of the bank's server synchronously in a local QEventLoop. get builds the
 * address with urlOf and takes the proxy from the options through proxyOf, or from the system
 * through SystemProxies. It sends the request from requestOf and runs the loop until the reply
 * finishes, the deadline fires, the cancel poll sees a cancel, or readArrived stops at the size
 * limit or a decoding failure. Afterwards the outcome is mapped in a fixed order: the stop
 * reasons, redirect errors, failures below HTTP, refused redirects, statuses other than 200
 * (StatusError), then any remaining network error. Only a clean 200 returns the decoded body.
 */
#include "plugins/BankDownload.h"

#include "plugins/AnswerExcerpt.h"
#include "plugins/ContentDecoder.h"
#include "platform/TessaranError.h"
#include "platform/TextExcerpt.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace BankDownload {

namespace {

// Past this count Qt reports TooManyRedirectsError, which get reports as a redirect loop.
constexpr int MaxRedirects = 10;
// The interval of the cancel poll: a cancel takes effect within about this many milliseconds.
constexpr int CancelCheckMs = 50;

// Asks the system configuration for each request separately, so a redirect to another host gets
// that host's proxy. The manager takes ownership of the factory given to setProxyFactory.
class SystemProxies : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

// The largest TCP port, shared by the proxy check and the address check.
constexpr int MaxPort = 65535;

// Checks run in this order: host, port, type. The type is compared trimmed and upper-cased, so "
// socks5 " selects SOCKS5.
QNetworkProxy proxyOf(const InetConnetOpt &options)
{
    if (!options.UseProxy)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    if (options.Host.trimmed().isEmpty())
        throw TessaranError("Bank.ProxyHostEmpty",
                            QStringLiteral("The proxy host is empty: set ProxyHost, or ProxyUse 0 to connect directly"));
    if (options.port < 1 || options.port > MaxPort)
        throw TessaranError("Bank.ProxyPort", QStringLiteral("The proxy port %1 is out of range (1 to %2)"),
                            {QString::number(options.port), QString::number(MaxPort)});
    const QString type = options.TypeSocks.trimmed().toUpper();
    QNetworkProxy proxy;
    if (type == QLatin1String("HTTP"))
        proxy.setType(QNetworkProxy::HttpProxy);
    else if (type == QLatin1String("SOCKS5"))
        proxy.setType(QNetworkProxy::Socks5Proxy);
    else
        throw TessaranError("Bank.ProxyType",
                            QStringLiteral("The proxy type \"%1\" is not supported; use HTTP or SOCKS5"),
                            {options.TypeSocks});
    proxy.setHostName(options.Host.trimmed());
    // The range check above keeps the port within quint16.
    proxy.setPort(quint16(options.port));
    // Without UseAuthorization a stored user and password are not used.
    if (options.UseAuthorization) {
        proxy.setUser(options.User);
        proxy.setPassword(options.Password);
    }
    return proxy;
}

// ", through the SOCKS5 proxy host:port" for the messages of a download through a proxy.
LocalizedText throughProxy(const QNetworkProxy &proxy)
{
    // No proxy, or the default one, yields empty text, so messages read on without a proxy part.
    if (proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::DefaultProxy)
        return QString();
    const QString type = proxy.type() == QNetworkProxy::Socks5Proxy ? QStringLiteral("SOCKS5") : QStringLiteral("HTTP");
    return {"Bank.ThroughProxy", QStringLiteral(", through the %1 proxy %2:%3"),
            {type, proxy.hostName(), QString::number(proxy.port())}};
}

// What the proxy's refusal of its login means for the person who set it up.
LocalizedText loginRefusal(const QNetworkProxy &proxy)
{
    // Tells a missing login apart from a rejected one; the password is never put into the message.
    if (proxy.user().isEmpty())
        return {"Bank.ProxyLoginMissing", QStringLiteral("The proxy asks for a user and password, and none is set.")};
    return {"Bank.ProxyLoginRefused", QStringLiteral("The proxy did not accept the user \"%1\" and its password."),
            {proxy.user()}};
}

QNetworkRequest requestOf(const BankSettings &settings, const QUrl &url)
{
    QNetworkRequest request(url);
    // This policy follows http to https and same-scheme redirects but not https to http. A
    // redirect it refuses comes back as a 3xx with a Location header, which get reports as
    // RedirectRefused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // The cookies live in the manager's jar, which is local to one get call.
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Automatic);
    // BankSettings::load refuses control characters in these two settings, so each header stays
    // one line.
    request.setRawHeader("Accept", settings.accept.toUtf8());
    request.setRawHeader("User-Agent", settings.userAgent.toUtf8());
    // Compressed answers are decoded here (ContentDecoder), as they arrive and capped;
    // Qt's own decoding would hold the whole decoded answer before handing any of it on.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    return request;
}

// The address of the request; throws for one that is not http or https, or whose port is
// out of range.
QUrl urlOf(const QString &address, const QString &path, const QUrlQuery &query)
{
    // Trailing slashes are dropped so that a path starting with "/" does not join with a doubled
    // slash.
    QString base = address;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    static const QRegularExpression portPattern(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://[^/?#]*:(\\d+)(?:[/?#]|$)"));
    const QRegularExpressionMatch port = portPattern.match(base);
    if (port.hasMatch() && (port.captured(1).size() > 5 || port.captured(1).toInt() < 1 || port.captured(1).toInt() > MaxPort))
        throw TessaranError("Bank.AddressPort",
                            QStringLiteral("The port %1 of the bank's address \"%2\" is out of range (1 to %3)"),
                            {TextExcerpt(port.captured(1)), TextExcerpt(address), QString::number(MaxPort)});
    // StrictMode makes a malformed address invalid instead of silently corrected.
    QUrl url(base + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw TessaranError("Bank.AddressScheme",
                            QStringLiteral("The bank's address \"%1\" is not an http or https address"),
                            {TextExcerpt(address)});
    // Each value percent-encoded in full: a "&", "=", "+" or "#" in it stays within its
    // parameter. "/" is kept as the bank's days are written with it.
    QStringList encoded;
    // The items are fully decoded, then each is re-encoded. For example, the value "a&b" becomes
    // "a%26b", while "01/03/2010" keeps its slashes.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value, "/"));
    url.setQuery(encoded.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

// Finished means no stop reason has been set; each other value is set by one handler and turned
// into its message after the loop.
enum class End { Finished, TimedOut, Cancelled, Stopped, TooLarge, Undecodable };

} // namespace

QByteArray get(const Connection &connection, const QString &path, const QUrlQuery &query,
               const std::function<bool()> &cancelled)
{
    const BankSettings &settings = connection.settings;
    // The address is checked before any network object exists, so a bad address throws without
    // touching the network.
    const QUrl url = urlOf(settings.address, path, query);

    // The reply is declared after the manager and is therefore destroyed before it.
    QNetworkAccessManager manager;
    if (connection.options)
        manager.setProxy(proxyOf(*connection.options));
    else
        manager.setProxyFactory(new SystemProxies);
    // The proxy of the last address asked for, to name it when something fails.
    const auto proxyUsed = [&](const QUrl &asked) {
        if (connection.options)
            return manager.proxy();
        // Without options, the proxy is the system's first choice for the last address asked.
        return QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(asked)).value(0);
    };
    // Cookies allowed: a traffic filter in front of the bank may set one on a redirect.
    const std::unique_ptr<QNetworkReply> reply(manager.get(requestOf(settings, url)));

    QEventLoop loop;
    End end = End::Finished;
    // Read as it arrives, so that an endless or huge answer ends at the limit.
    QByteArray body;
    // Made at the first data, when the reply's Content-Encoding header is known.
    std::unique_ptr<ContentDecoder> decoder;
    const auto readArrived = [&] {
        // Once a stop reason is set, later data is ignored.
        if (end != End::Finished)
            return;
        if (!decoder)
            decoder = std::make_unique<ContentDecoder>(reply->rawHeader("Content-Encoding"));
        // At most MaxAnswerBytes + 1 raw bytes are read per call, and the limit is passed to
        // decode. A decoded body above the limit, or a decoder that refuses the data, ends the
        // loop.
        if (!decoder->decode(reply->read(MaxAnswerBytes + 1), body, MaxAnswerBytes)) {
            end = End::Undecodable;
            loop.quit();
        } else if (body.size() > MaxAnswerBytes) {
            end = End::TooLarge;
            loop.quit();
        }
    };
    // The loop is the context object, so these connections end when the loop is destroyed.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, readArrived);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        end = End::TimedOut;
        loop.quit();
    });
    QTimer cancelCheck;
    QObject::connect(&cancelCheck, &QTimer::timeout, &loop, [&] {
        if (cancelled && cancelled()) {
            end = End::Cancelled;
            loop.quit();
        }
    });
    // One deadline covers the whole download, redirects included.
    deadline.start(settings.timeout);
    cancelCheck.start(CancelCheckMs);
    // A reply already finished would never emit finished again, and the loop would wait for the
    // deadline.
    if (!reply->isFinished())
        loop.exec();
    // Data that readyRead did not deliver is drained here, repeatedly, since each read is capped.
    // finish() then checks that a compressed stream ended completely; it is skipped when no data
    // came and so no decoder was made.
    if (end == End::Finished && reply->isFinished()) {
        while (end == End::Finished && reply->bytesAvailable() > 0)
            readArrived();
        if (end == End::Finished && reply->error() == QNetworkReply::NoError && decoder && !decoder->finish())
            end = End::Undecodable;
    }
    // A loop left before the answer came was ended by the program ending (its window
    // closed, a signal): cancelled when the user asked for it, stopped otherwise.
    if (end == End::Finished && !reply->isFinished())
        end = cancelled && cancelled() ? End::Cancelled : End::Stopped;
    if (end != End::Finished) {
        // The reply is aborted before throwing. The messages name reply->url(), the last address
        // after redirects.
        reply->abort();
        if (end == End::TooLarge)
            throw TessaranError("Bank.TooLarge",
                                QStringLiteral("The bank's answer exceeded the limit of %1 MB (%2); the download was ended"),
                                {QString::number(MaxAnswerBytes / (1024 * 1024)), reply->url().toDisplayString()});
        if (end == End::Undecodable)
            throw TessaranError("Bank.Undecodable", QStringLiteral("The bank's answer could not be decoded (%1): %2"),
                                {reply->url().toDisplayString(), decoder->error()});
        if (end == End::Cancelled)
            throw TessaranError("Bank.DownloadCancelled", QStringLiteral("The download from the bank was cancelled"));
        if (end == End::Stopped)
            throw TessaranError("Bank.DownloadStopped",
                                QStringLiteral("The download from the bank was stopped: the program is ending"));
        // A timeout of 30000 ms reads "30 s".
        throw TessaranError("Bank.TimedOut", QStringLiteral("The bank did not answer within %1 s (%2%3)"),
                            {QStringLiteral("%1").arg(double(settings.timeout.count()) / 1000.0),
                             reply->url().toDisplayString(), throughProxy(proxyUsed(reply->url()))});
    }

    // Invalid when no HTTP answer came, for example when the connection was refused.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // Checked before the other failures, so these redirect errors get their own message.
    if (error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError)
        throw TessaranError("Bank.RedirectLoop",
                            QStringLiteral("The bank's address redirects in a loop or to an unsafe address (%1): %2"),
                            {reply->url().toDisplayString(), reply->errorString()});
    // Builds the error without throwing it; each caller throws it. A 407 from the proxy adds what
    // the refused login means.
    const auto unreachable = [&] {
        const QNetworkProxy proxy = proxyUsed(reply->url());
        const LocalizedText message("Bank.Unreachable", QStringLiteral("The bank could not be reached at %1%2: %3"),
                                    {reply->url().toDisplayString(), throughProxy(proxy), reply->errorString()});
        if (error == QNetworkReply::ProxyAuthenticationRequiredError)
            return TessaranError("Bank.UnreachableLogin", QStringLiteral("%1. %2"), {message, loginRefusal(proxy)});
        return TessaranError(message);
    };
    // A failure below HTTP (a refused connection, TLS) or a proxy's own answer (407) is
    // not the bank's, even after a redirect whose status is still known.
    if (error > QNetworkReply::NoError && error <= QNetworkReply::UnknownProxyError)
        throw unreachable();
    const QByteArray location = reply->rawHeader("Location");
    // A 3xx that still carries a Location header after the loop is one Qt did not follow.
    if (status.toInt() / 100 == 3 && !location.isEmpty()) {
        throw TessaranError("Bank.RedirectRefused",
                            QStringLiteral("The bank's address %1 redirects to \"%2\", which was refused: only http and "
                                           "https addresses are followed, and https never to http"),
                            {reply->url().toDisplayString(), TextExcerpt(QString::fromUtf8(location))});
    }
    // Any other status, such as 404, 500 or a 3xx without Location, throws StatusError. The reason
    // phrase is prefixed by a space only when present, as in "HTTP 404 Not Found".
    if (status.isValid() && status.toInt() != 200) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw StatusError({"Bank.Status", QStringLiteral("The bank answered HTTP %1%2 for %3. It begins: %4"),
                           {QString::number(status.toInt()), reason.isEmpty() ? QString() : QLatin1Char(' ') + reason,
                            reply->url().toDisplayString(), AnswerExcerpt(body)}},
                          status.toInt(), body);
    }
    // Errors left over here come with status 200 or no status at all.
    if (error != QNetworkReply::NoError)
        throw unreachable();
    return body;
}

} // namespace BankDownload
