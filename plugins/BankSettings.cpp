/*
 * Reads the bank's connection settings from the current user's key at settingsKeyPath. load starts
 * from BankSettings' initial values and takes the address from the bank's own setting or its
 * fallback; a non-empty environment variable then replaces the address. The two header values are
 * checked by headerValue, and the timeout must be a positive number of seconds.
 * StoredConnectOptions returns proxy options only when ProxyUse is stored, so its absence leaves
 * BankDownload on the system's proxies.
 */
#include "plugins/BankSettings.h"

#include "platform/Registry.h"
#include "platform/TessaranError.h"
#include "settings/TessaranSettings.h"
#include "platform/TextExcerpt.h"

namespace {

// A header's value is one line of text: a CR or LF would start a header of its own.
QString headerValue(const RegistryKey &key, const QString &name, const QString &fallback)
{
    const QString value = key.readStringOr(name, fallback);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        // Any code below a space, or DEL, is refused. The position is 1-based, so a tab as the
        // first character reads "code 9 at position 1".
        if (c < u' ' || c == 0x7F)
            throw TessaranError("Bank.ControlCharacter",
                                QStringLiteral("The setting %1 holds a control character (code %2 at position %3): "
                                               "a header value must be one line of text. It reads \"%4\""),
                                {name, QString::number(int(c)), QString::number(i + 1),
                                 TextExcerpt(value.simplified())});
    }
    return value;
}

} // namespace

BankSettings BankSettings::load(const BankAddress &bank)
{
    BankSettings settings;
    const RegistryKey key = RegistryKey::currentUser(settingsKeyPath());
    settings.address = key.readStringOr(bank.setting, bank.fallback);
    // The initial values of BankSettings apply when a setting is absent.
    settings.userAgent = headerValue(key, QStringLiteral("CBRUserAgent"), settings.userAgent);
    settings.accept = headerValue(key, QStringLiteral("CBRAccept"), settings.accept);
    // The default converts the initial timeout from milliseconds to whole seconds.
    const qint32 seconds = key.readIntegerOr(QStringLiteral("CBRTimeout"), qint32(settings.timeout.count() / 1000));
    // Zero and negative values are refused, since BankDownload's deadline would end the download
    // at once.
    if (seconds <= 0)
        throw TessaranError("Bank.Timeout",
                            QStringLiteral("The setting CBRTimeout must be a number of seconds above 0, not %1"),
                            {QString::number(seconds)});
    settings.timeout = std::chrono::seconds(seconds);
    // The environment override is not checked here; urlOf checks it, like any address, in
    // BankDownload::get.
    const QString overridden = qEnvironmentVariable(qPrintable(bank.environment));
    if (!overridden.isEmpty())
        settings.address = overridden;
    return settings;
}

std::optional<InetConnetOpt> StoredConnectOptions()
{
    const RegistryKey key = RegistryKey::currentUser(settingsKeyPath());
    // An absent ProxyUse means "no options", unlike a stored 0, which means a direct connection.
    if (!key.valueExists(QStringLiteral("ProxyUse")))
        return std::nullopt;
    InetConnetOpt options;
    options.UseProxy = key.readInteger(QStringLiteral("ProxyUse")) != 0;
    options.Host = key.readStringOr(QStringLiteral("ProxyHost"), QString());
    // A missing port reads 0, which proxyOf refuses when the proxy is used.
    options.port = key.readIntegerOr(QStringLiteral("ProxyPort"), 0);
    options.TypeSocks = key.readStringOr(QStringLiteral("ProxyType"), QStringLiteral("HTTP"));
    options.UseAuthorization = key.readIntegerOr(QStringLiteral("ProxyAuthorization"), 0) != 0;
    options.User = key.readStringOr(QStringLiteral("ProxyUser"), QString());
    // The user and password are read even when authorization is off; proxyOf ignores them then.
    options.Password = key.readStringOr(QStringLiteral("ProxyPassword"), QString());
    return options;
}
