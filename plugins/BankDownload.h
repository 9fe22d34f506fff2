#pragma once

#include "plugins/BankSettings.h"
#include "platform/TessaranError.h"
#include "plugins/TessaranSDK.h"

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <optional>

// One GET of the bank's web server, waited for in a local event loop (the window and
// the automation server go on answering meanwhile). Follows redirects, also from HTTP to
// HTTPS, but never from HTTPS back to HTTP.
namespace BankDownload {

// The proxy of the connection options: none, or an HTTP or SOCKS5 proxy with or without
// a user and password. Without options the system's proxy configuration applies.
// Throws TessaranError for a proxy type other than "HTTP" and "SOCKS5".
struct Connection
{
    BankSettings settings;
    std::optional<InetConnetOpt> options;
};

// The largest answer read, after any gzip or deflate decoding: ten years of one
// currency's rates are about 500 KB.
inline constexpr qint64 MaxAnswerBytes = 8 * 1024 * 1024;

// An answer with an HTTP status other than 200: its message names the status, the
// address and the first words of the page; the status and body are kept for a bank whose
// refusals carry meaning (the European Central Bank's 404 of an empty range).
class StatusError : public TessaranError
{
public:
    StatusError(LocalizedText message, int status, QByteArray body)
        : TessaranError(std::move(message)), m_status(status), m_body(std::move(body)) {}

    int status() const { return m_status; }
    const QByteArray &body() const { return m_body; }

private:
    int m_status;
    QByteArray m_body;
};

// The body of the answer to settings.address + path with the query (its values are
// percent-encoded here, so a value is always one parameter). The body is read as it
// arrives and the download ends once it exceeds MaxAnswerBytes. Throws TessaranError,
// saying what came back, for an address or proxy setting out of range, a network or TLS
// failure, an HTTP status other than 200 (StatusError), a redirect
// loop or a redirect to an address that is not http or https (naming it), an answer
// beyond the limit or that does not decode, the time-out of the settings, or a cancel
// (`cancelled` is asked every 50 ms).
QByteArray get(const Connection &connection, const QString &path, const QUrlQuery &query,
               const std::function<bool()> &cancelled);

} // namespace BankDownload
