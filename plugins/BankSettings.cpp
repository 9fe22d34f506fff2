#include "BankSettings.h"

#include "Registry.h"
#include "TessaranError.h"
#include "TessaranSettings.h"

namespace {

qint32 integerOr(const RegistryKey &key, const QString &name, qint32 fallback)
{
    return key.valueExists(name) ? key.readInteger(name) : fallback;
}

} // namespace

BankSettings BankSettings::load()
{
    BankSettings settings;
    const RegistryKey key = RegistryKey::currentUser(settingsKeyPath());
    settings.address = key.readStringOr(QStringLiteral("CBRAddress"), settings.address);
    settings.userAgent = key.readStringOr(QStringLiteral("CBRUserAgent"), settings.userAgent);
    settings.accept = key.readStringOr(QStringLiteral("CBRAccept"), settings.accept);
    const qint32 seconds = integerOr(key, QStringLiteral("CBRTimeout"), qint32(settings.timeout.count() / 1000));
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
    options.port = integerOr(key, QStringLiteral("ProxyPort"), 0);
    options.TypeSocks = key.readStringOr(QStringLiteral("ProxyType"), QStringLiteral("HTTP"));
    options.UseAuthorization = integerOr(key, QStringLiteral("ProxyAuthorization"), 0) != 0;
    options.User = key.readStringOr(QStringLiteral("ProxyUser"), QString());
    options.Password = key.readStringOr(QStringLiteral("ProxyPassword"), QString());
    return options;
}
