#pragma once

#include "BankSettings.h"
#include "TessaranSDK.h"

#include <QByteArray>
#include <QString>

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

// The body of the answer to settings.address + pathAndQuery. Throws TessaranError, saying
// what came back, for a network failure, an HTTP status other than 200 (with the first
// words of the page), a redirect loop, the time-out of the settings, or a cancel
// (`cancelled` is asked every 50 ms).
QByteArray get(const Connection &connection, const QString &pathAndQuery, const std::function<bool()> &cancelled);

} // namespace BankDownload
