#include "BankSettings.h"

#include "Registry.h"
#include "TessaranError.h"
#include "TessaranSettings.h"

BankSettings BankSettings::load()
{
    BankSettings settings;
    const RegistryKey key = RegistryKey::currentUser(settingsKeyPath());
    settings.address = key.readStringOr(QStringLiteral("CBRAddress"), settings.address);
    settings.userAgent = key.readStringOr(QStringLiteral("CBRUserAgent"), settings.userAgent);
    settings.accept = key.readStringOr(QStringLiteral("CBRAccept"), settings.accept);
    const qint32 seconds = key.readIntegerOr(QStringLiteral("CBRTimeout"), qint32(settings.timeout.count() / 1000));
    if (seconds <= 0)
        throw TessaranError(QStringLiteral("The setting CBRTimeout must be a number of seconds above 0, not %1").arg(seconds));
    settings.timeout = std::chrono::seconds(seconds);
    const QString overridden = qEnvironmentVariable("TESSARAN_CBR_ADDRESS");
    if (!overridden.isEmpty())
        settings.address = overridden;
    return settings;
}

std::optional<InetConnetOpt> StoredConnectOptions()
{
    const RegistryKey key = RegistryKey::currentUser(settingsKeyPath());
    if (!key.valueExists(QStringLiteral("ProxyUse")))
        return std::nullopt;
    InetConnetOpt options;
    options.UseProxy = key.readInteger(QStringLiteral("ProxyUse")) != 0;
    options.Host = key.readStringOr(QStringLiteral("ProxyHost"), QString());
    options.port = key.readIntegerOr(QStringLiteral("ProxyPort"), 0);
    options.TypeSocks = key.readStringOr(QStringLiteral("ProxyType"), QStringLiteral("HTTP"));
    options.UseAuthorization = key.readIntegerOr(QStringLiteral("ProxyAuthorization"), 0) != 0;
    options.User = key.readStringOr(QStringLiteral("ProxyUser"), QString());
    options.Password = key.readStringOr(QStringLiteral("ProxyPassword"), QString());
    return options;
}
