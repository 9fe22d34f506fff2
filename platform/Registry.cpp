/*
 * Provides Windows-style registry keys on top of a JSON file for the current user and an in-memory
 * table for the machine hive. Every read loads the whole store again through load. Every write
 * goes through RegistryFile::update with a callback that changes the loaded data. withReason
 * rewraps errors from the file layer so the message names the value or key. Reads check the stored
 * type, so reading an integer as a string throws, while plain and expandable strings read alike.
 */
#include "platform/Registry.h"

#include "platform/RegistryData.h"
#include "platform/RegistryFile.h"
#include "platform/TessaranError.h"

#include <QStandardPaths>

namespace {

QString quoted(const char *message, const QString &name)
{
    return QStringLiteral("%1 '%2'").arg(QLatin1String(message), name);
}

// Runs `action`; a failure of the file itself is reported as `message` plus the reason.
template<typename Action>
auto withReason(const QString &message, Action action)
{
    // The return type follows action, so one wrapper serves bools, lists and optionals. Only
    // TessaranError is rewrapped; other exceptions pass through unchanged.
    try {
        return action();
    } catch (const TessaranError &error) {
        throw TessaranError(message + QStringLiteral(": ") + error.message());
    }
}

// The machine-wide registry holds only what the program reads from it.
RegistryData machineData()
{
    RegistryData data;
    // This table is rebuilt on each load, so the value follows QStandardPaths at the moment of
    // reading.
    data.storedKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"))
        .set(RegistryValue::string(QStringLiteral("CommonFilesDir"),
                                   QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    return data;
}

// Plain and expandable strings both read as text, without expansion.
QString checkedText(const RegistryValue &value, const QString &name)
{
    if (value.type == RegistryValueType::Integer)
        throw TessaranError(quoted("Invalid data type for", name));
    return value.text;
}

qint32 checkedNumber(const RegistryValue &value, const QString &name)
{
    if (value.type != RegistryValueType::Integer)
        throw TessaranError(quoted("Invalid data type for", name));
    return value.number;
}

} // namespace

RegistryValue RegistryValue::string(const QString &name, const QString &text)
{
    return {name, RegistryValueType::String, text, 0};
}

RegistryValue RegistryValue::expandString(const QString &name, const QString &text)
{
    return {name, RegistryValueType::ExpandString, text, 0};
}

RegistryValue RegistryValue::integer(const QString &name, qint32 number)
{
    return {name, RegistryValueType::Integer, QString(), number};
}

bool RegistryValue::operator==(const RegistryValue &other) const
{
    return name == other.name && type == other.type && text == other.text && number == other.number;
}

namespace Registry {

QString currentUserFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tessaran/registry.json");
}

} // namespace Registry

RegistryKey::RegistryKey(Hive hive, const QString &path, RegistryOpen mode)
    : m_hive(hive), m_path(RegistryData::normalisedPath(path)), m_mode(mode)
{
}

RegistryKey RegistryKey::currentUser(const QString &path, RegistryOpen mode)
{
    RegistryKey key(Hive::CurrentUser, path, mode);
    // With CreateIfMissing the key is written to the file at once, so exists() is true before any
    // value is set, and a file that cannot be updated makes this throw.
    if (mode == RegistryOpen::CreateIfMissing)
        key.create();
    return key;
}

RegistryKey RegistryKey::localMachine(const QString &path)
{
    return RegistryKey(Hive::LocalMachine, path, RegistryOpen::Existing);
}

QString RegistryKey::path() const
{
    return m_path;
}

RegistryData RegistryKey::load() const
{
    // Machine keys never read the user file. Each call rereads that file, so changes made by
    // another process are seen on the next read.
    return m_hive == Hive::CurrentUser ? RegistryFile::read(Registry::currentUserFile()) : machineData();
}

std::optional<RegistryValue> RegistryKey::storedValue(const QString &name) const
{
    return withReason(quoted("Failed to get data for", name), [&]() -> std::optional<RegistryValue> {
        const RegistryData data = load();
        const RegistryKeyData *key = data.key(m_path);
        const RegistryValue *value = key ? key->value(name) : nullptr;
        // A missing key and a missing value both yield nullopt rather than an error.
        return value ? std::optional<RegistryValue>(*value) : std::nullopt;
    });
}

void RegistryKey::requireWritable(const QString &message) const
{
    // This check runs before the file is loaded, so a write to the machine hive fails without
    // touching the user's file.
    if (m_hive == Hive::LocalMachine)
        throw TessaranError(message + QStringLiteral(": the machine-wide registry is read only"));
}

bool RegistryKey::exists() const
{
    return withReason(quoted("Failed to open key", m_path), [&] { return load().keyExists(m_path); });
}

QStringList RegistryKey::valueNames() const
{
    return withReason(quoted("Failed to open key", m_path), [&] {
        const RegistryData data = load();
        QStringList names;
        if (const RegistryKeyData *key = data.key(m_path)) {
            for (const RegistryValue &value : key->values)
                names.append(value.name);
        }
        return names;
    });
}

bool RegistryKey::valueExists(const QString &name) const
{
    return valueType(name).has_value();
}

std::optional<RegistryValueType> RegistryKey::valueType(const QString &name) const
{
    const std::optional<RegistryValue> value = storedValue(name);
    return value ? std::optional<RegistryValueType>(value->type) : std::nullopt;
}

QString RegistryKey::readString(const QString &name) const
{
    const std::optional<RegistryValue> value = storedValue(name);
    if (!value)
        throw TessaranError(quoted("Failed to get data for", name));
    return checkedText(*value, name);
}

QString RegistryKey::readStringOr(const QString &name, const QString &fallback) const
{
    const std::optional<RegistryValue> value = storedValue(name);
    // A value that is present but has the wrong type still throws; only absence gives the
    // fallback.
    return value ? checkedText(*value, name) : fallback;
}

qint32 RegistryKey::readInteger(const QString &name) const
{
    const std::optional<RegistryValue> value = storedValue(name);
    if (!value)
        throw TessaranError(quoted("Failed to get data for", name));
    return checkedNumber(*value, name);
}

qint32 RegistryKey::readIntegerOr(const QString &name, qint32 fallback) const
{
    const std::optional<RegistryValue> value = storedValue(name);
    return value ? checkedNumber(*value, name) : fallback;
}

void RegistryKey::writeString(const QString &name, const QString &text)
{
    writeValues({RegistryValue::string(name, text)});
}

void RegistryKey::writeExpandString(const QString &name, const QString &text)
{
    writeValues({RegistryValue::expandString(name, text)});
}

void RegistryKey::writeInteger(const QString &name, qint32 number)
{
    writeValues({RegistryValue::integer(name, number)});
}

void RegistryKey::writeValues(const QList<RegistryValue> &values)
{
    if (values.isEmpty())
        return;
    // The message names only the first value, even when several are written.
    const QString message = quoted("Failed to set data for", values.first().name);
    requireWritable(message);
    bool keyMissing = false;
    withReason(message, [&] {
        RegistryFile::update(Registry::currentUserFile(), [&](RegistryData &data) {
            // keyMissing is recorded inside the callback, the only place that sees the loaded
            // data. The throw below comes after update returns and outside withReason, so the
            // plain message is reported with no reason appended.
            keyMissing = m_mode == RegistryOpen::Existing && !data.keyExists(m_path);
            if (keyMissing)
                return false;
            RegistryKeyData &key = data.storedKey(m_path);
            for (const RegistryValue &value : values)
                key.set(value);
            return true;
        });
    });
    if (keyMissing)
        throw TessaranError(message);
}

bool RegistryKey::deleteValue(const QString &name)
{
    const QString message = quoted("Failed to set data for", name);
    requireWritable(message);
    bool deleted = false;
    withReason(message, [&] {
        RegistryFile::update(Registry::currentUserFile(), [&](RegistryData &data) {
            // data.key is checked first so that storedKey, which create uses to make a key, is not
            // reached for a missing key; deleting from a missing key answers false.
            deleted = data.key(m_path) && data.storedKey(m_path).remove(name);
            return deleted;
        });
    });
    return deleted;
}

bool RegistryKey::create(const QList<RegistryValue> &initialValues)
{
    const QString message = quoted("Failed to create key", m_path);
    requireWritable(message);
    bool created = false;
    withReason(message, [&] {
        RegistryFile::update(Registry::currentUserFile(), [&](RegistryData &data) {
            // An existing key is left as it is: initialValues are applied only to a new key, and
            // the result tells which case happened.
            created = !data.keyExists(m_path);
            if (created) {
                RegistryKeyData &key = data.storedKey(m_path);
                for (const RegistryValue &value : initialValues)
                    key.set(value);
            }
            return created;
        });
    });
    return created;
}
