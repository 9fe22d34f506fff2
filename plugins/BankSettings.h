#pragma once

#include "plugins/TessaranSDK.h"

#include <QString>

#include <chrono>
#include <optional>

// The settings of the bank's download, values of the program's settings key (see
// settingsKeyPath()); a missing value reads as its default, a value of another type fails
// with the registry's message, and a header value holding a control character (CR, LF)
// fails naming the setting.
//
//   CBRAddress    string   the bank's web server             https://www.cbr.ru
//   CBRUserAgent  string   the request's User-Agent header   Mozilla/3.0 (compatible; Indy Library)
//   CBRAccept     string   the request's Accept header       text/html, */*
//   CBRTimeout    integer  seconds a download may take       30
//
// The environment variable TESSARAN_CBR_ADDRESS, when set, replaces CBRAddress for the
// process. The European Central Bank's download reads its address from ECBAddress
// (default https://data-api.ecb.europa.eu, replaced by TESSARAN_ECB_ADDRESS) and shares
// the headers and the time-out above.

// Where a bank's address is kept.
struct BankAddress
{
    QString setting;
    QString environment;
    QString fallback;
};

inline const BankAddress CBRBank{QStringLiteral("CBRAddress"), QStringLiteral("TESSARAN_CBR_ADDRESS"),
                                 QStringLiteral("https://www.cbr.ru")};
inline const BankAddress ECBBank{QStringLiteral("ECBAddress"), QStringLiteral("TESSARAN_ECB_ADDRESS"),
                                 QStringLiteral("https://data-api.ecb.europa.eu")};

struct BankSettings
{
    QString address = QStringLiteral("https://www.cbr.ru");
    QString userAgent = QStringLiteral("Mozilla/3.0 (compatible; Indy Library)");
    QString accept = QStringLiteral("text/html, */*");
    std::chrono::milliseconds timeout{30000};

    static BankSettings load(const BankAddress &bank = CBRBank);
};

// The proxy the user stored, values of the same key:
//
//   ProxyUse            integer  1: go through the proxy, 0: connect directly
//   ProxyHost           string
//   ProxyPort           integer
//   ProxyType           string   "HTTP" or "SOCKS5"
//   ProxyAuthorization  integer  1: the proxy needs ProxyUser and ProxyPassword
//   ProxyUser           string
//   ProxyPassword       string
//
// Nothing when ProxyUse is not stored: the system's proxy configuration applies.
std::optional<InetConnetOpt> StoredConnectOptions();
