/*
 * Opens the key anew on each call, so a registry change takes effect at the next read. Callers
 * treat an empty answer as unset.
 */
#include "localization/LocalizerRegistry.h"

#include "platform/Registry.h"

QString ReadLocalizerSetting(const QString &valueName)
{
    const RegistryKey key = RegistryKey::currentUser(QStringLiteral("Software\\Vorkanth\\Zurivovod"),
                                                     RegistryOpen::CreateIfMissing);
    return key.readStringOr(valueName, QString());
}
