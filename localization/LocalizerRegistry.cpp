#include "LocalizerRegistry.h"

#include <Registry.h>

QString ReadLocalizerSetting(const QString &valueName)
{
    const RegistryKey key = RegistryKey::currentUser(QStringLiteral("Software\\Vorkanth\\Zurivovod"),
                                                     RegistryOpen::CreateIfMissing);
    return key.readStringOr(valueName, QString());
}
