#include "BankDownload.h"

#include "AnswerExcerpt.h"
#include "TessaranError.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace BankDownload {

namespace {

constexpr int MaxRedirects = 10;
constexpr int CancelCheckMs = 50;

class SystemProxies : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

QNetworkProxy proxyOf(const InetConnetOpt &options)
{
    if (!options.UseProxy)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QString type = options.TypeSocks.trimmed().toUpper();
    QNetworkProxy proxy;
    if (type == QLatin1String("HTTP"))
        proxy.setType(QNetworkProxy::HttpProxy);
    else if (type == QLatin1String("SOCKS5"))
        proxy.setType(QNetworkProxy::Socks5Proxy);
    else
        throw TessaranError(QStringLiteral("The proxy type \"%1\" is not supported; use HTTP or SOCKS5").arg(options.TypeSocks));
    proxy.setHostName(options.Host);
    proxy.setPort(quint16(options.port));
    if (options.UseAuthorization) {
        proxy.setUser(options.User);
        proxy.setPassword(options.Password);
    }
    return proxy;
}

// ", through the SOCKS5 proxy host:port" for the messages of a download through a proxy.
QString throughProxy(const QNetworkProxy &proxy)
{
    if (proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::DefaultProxy)
        return QString();
    const QString type = proxy.type() == QNetworkProxy::Socks5Proxy ? QStringLiteral("SOCKS5") : QStringLiteral("HTTP");
    return QStringLiteral(", through the %1 proxy %2:%3").arg(type, proxy.hostName()).arg(proxy.port());
}

// What the proxy's refusal of its login means for the person who set it up.
QString loginRefusal(const QNetworkProxy &proxy)
{
    if (proxy.user().isEmpty())
        return QStringLiteral("The proxy asks for a user and password, and none is set.");
    return QStringLiteral("The proxy did not accept the user \"%1\" and its password.").arg(proxy.user());
}

QNetworkRequest requestOf(const BankSettings &settings, const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Automatic);
    request.setRawHeader("Accept", settings.accept.toUtf8());
    request.setRawHeader("User-Agent", settings.userAgent.toUtf8());
    return request;
}

enum class End { Finished, TimedOut, Cancelled, Stopped };

} // namespace

QByteArray get(const Connection &connection, const QString &pathAndQuery, const std::function<bool()> &cancelled)
{
    const BankSettings &settings = connection.settings;
    QString base = settings.address;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + pathAndQuery, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw TessaranError(QStringLiteral("The bank's address \"%1\" is not an http or https address").arg(settings.address));

    QNetworkAccessManager manager;
    if (connection.options)
        manager.setProxy(proxyOf(*connection.options));
    else
        manager.setProxyFactory(new SystemProxies);
    // The proxy of the last address asked for, to name it when something fails.
    const auto proxyUsed = [&](const QUrl &asked) {
        if (connection.options)
            return manager.proxy();
        return QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(asked)).value(0);
    };
    // Cookies allowed: a traffic filter in front of the bank may set one on a redirect.
    const std::unique_ptr<QNetworkReply> reply(manager.get(requestOf(settings, url)));

    QEventLoop loop;
    End end = End::Finished;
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
    deadline.start(settings.timeout);
    cancelCheck.start(CancelCheckMs);
    if (!reply->isFinished())
        loop.exec();
    // A loop left before the answer came was ended by the program ending (its window
    // closed, a signal): cancelled when the user asked for it, stopped otherwise.
    if (end == End::Finished && !reply->isFinished())
        end = cancelled && cancelled() ? End::Cancelled : End::Stopped;
    if (end != End::Finished) {
        reply->abort();
        if (end == End::Cancelled)
            throw TessaranError(QStringLiteral("The download from the bank was cancelled"));
        if (end == End::Stopped)
            throw TessaranError(QStringLiteral("The download from the bank was stopped: the program is ending"));
        throw TessaranError(QStringLiteral("The bank did not answer within %1 s (%2%3)")
                                .arg(double(settings.timeout.count()) / 1000.0)
                                .arg(reply->url().toDisplayString(), throughProxy(proxyUsed(reply->url()))));
    }

    const QByteArray body = reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError)
        throw TessaranError(QStringLiteral("The bank's address redirects in a loop or to an unsafe address (%1): %2")
                                .arg(reply->url().toDisplayString(), reply->errorString()));
    // A proxy's own answer (407) is not the bank's.
    const bool proxyFailed = error >= QNetworkReply::ProxyConnectionRefusedError && error <= QNetworkReply::UnknownProxyError;
    if (!proxyFailed && status.isValid() && status.toInt() != 200) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw TessaranError(QStringLiteral("The bank answered HTTP %1%2 for %3. It begins: %4")
                                .arg(status.toInt())
                                .arg(reason.isEmpty() ? QString() : QLatin1Char(' ') + reason)
                                .arg(reply->url().toDisplayString(), AnswerExcerpt(body)));
    }
    if (error != QNetworkReply::NoError) {
        const QNetworkProxy proxy = proxyUsed(reply->url());
        QString message = QStringLiteral("The bank could not be reached at %1%2: %3")
                              .arg(reply->url().toDisplayString(), throughProxy(proxy), reply->errorString());
        if (error == QNetworkReply::ProxyAuthenticationRequiredError)
            message += QStringLiteral(". ") + loginRefusal(proxy);
        throw TessaranError(message);
    }
    return body;
}

} // namespace BankDownload
