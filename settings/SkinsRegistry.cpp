#include "SkinsRegistry.h"

#include "Registry.h"

namespace {

RegistryKey skinsKey()
{
    return RegistryKey::currentUser(skinsKeyPath(), RegistryOpen::CreateIfMissing);
}

} // namespace

QString skinsKeyPath()
{
    return QStringLiteral("SOFTWARE\\Vorkanth\\Skins\\");
}

QString noSkinName()
{
    return QStringLiteral("No skin");
}

void ListSkins(QStringList &Items)
{
    const RegistryKey key = skinsKey();
    QStringList names;
    // Only string values register a skin; anything else in the key is not offered.
    for (const QString &name : key.valueNames()) {
        const std::optional<RegistryValueType> type = key.valueType(name);
        if (type == RegistryValueType::String || type == RegistryValueType::ExpandString)
            names.append(name);
    }
    names.append(noSkinName());
    Items = names;
}

std::optional<QString> registeredSkinFile(const QString &name)
{
    const RegistryKey key = skinsKey();
    const std::optional<RegistryValueType> type = key.valueType(name);
    if (type != RegistryValueType::String && type != RegistryValueType::ExpandString)
        return std::nullopt;
    return key.readString(name);
}
