#include "settings/SkinsRegistry.h"

#include "platform/Registry.h"

namespace {

// Only string values register a skin; anything else in the key is not offered.
bool registersSkin(const std::optional<RegistryValueType> &type)
{
    return type == RegistryValueType::String || type == RegistryValueType::ExpandString;
}

} // namespace

QString skinsKeyPath()
{
    return QStringLiteral("SOFTWARE\\Vorkanth\\Skins\\");
}

RegistryKey skinsKey()
{
    return RegistryKey::currentUser(skinsKeyPath(), RegistryOpen::CreateIfMissing);
}

QString noSkinName()
{
    return QStringLiteral("No skin");
}

void ListSkins(QStringList &Items)
{
    const RegistryKey key = skinsKey();
    QStringList names;
    for (const QString &name : key.valueNames()) {
        if (registersSkin(key.valueType(name)))
            names.append(name);
    }
    names.append(noSkinName());
    Items = names;
}

std::optional<QString> registeredSkinFile(const QString &name)
{
    // A lookup only reads: a missing key holds no skin, and needs no lock or write.
    const RegistryKey key = RegistryKey::currentUser(skinsKeyPath());
    if (!registersSkin(key.valueType(name)))
        return std::nullopt;
    return key.readString(name);
}
