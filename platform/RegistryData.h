#pragma once

#include "platform/Registry.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One stored key with its values in the order they were created.
struct RegistryKeyData
{
    QString path;
    QList<RegistryValue> values;

    const RegistryValue *value(const QString &name) const;
    // Replaces the value of that name (keeping its first spelling) or appends it.
    void set(const RegistryValue &value);
    bool remove(const QString &name);
};

// The whole contents of one registry: keys and values, looked up case-blind.
class RegistryData
{
public:
    // "\A\\B\" -> "A\B": separators at either end and empty segments dropped.
    static QString normalisedPath(const QString &path);

    // True for a stored key, a key above a stored one, and the root ("").
    bool keyExists(const QString &path) const;
    // The stored key, or null (also for a key that exists only above stored ones).
    const RegistryKeyData *key(const QString &path) const;
    // The stored key, added when it is not stored yet.
    RegistryKeyData &storedKey(const QString &path);

    QByteArray toJson() const;
    // Throws TessaranError naming what is wrong with the text.
    static RegistryData fromJson(const QByteArray &json);

private:
    QList<RegistryKeyData> m_keys;
};
