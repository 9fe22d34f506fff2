/*
 * Turns the registry file's JSON text into an in-memory RegistryData and back, and answers
 * case-blind lookups of keys and values in it. fromJson checks each part of the text and throws
 * TessaranError naming the first fault it meets, so no partly read registry is returned. toJson
 * writes keys and values back in their stored order under the format tag. storedKey is the only
 * way a key is added, always under its normalised path.
 */
#include "platform/RegistryData.h"

#include "platform/TessaranError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <limits>

namespace {

// Checked on reading and written on saving; a file whose "format" differs, or lacks it, is refused
// as damaged.
const QLatin1String formatTag("Tessaran registry 1");

// Value names and key paths match whatever their letter case, so "Country" and "COUNTRY" name the
// same value.
bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The type names as the file spells them; valueFromJson compares against these same strings, so
// reading and writing share one spelling.
QString typeName(RegistryValueType type)
{
    switch (type) {
    case RegistryValueType::String:
        return QStringLiteral("REG_SZ");
    case RegistryValueType::ExpandString:
        return QStringLiteral("REG_EXPAND_SZ");
    case RegistryValueType::Integer:
        return QStringLiteral("REG_DWORD");
    }
    Q_UNREACHABLE();
}

[[noreturn]] void damaged(const QString &what)
{
    throw TessaranError(what);
}

RegistryValue valueFromJson(const QJsonValue &json, const QString &keyPath)
{
    const QJsonObject object = json.toObject();
    const QString name = object.value(QLatin1String("name")).toString();
    const QString type = object.value(QLatin1String("type")).toString();
    const QJsonValue data = object.value(QLatin1String("data"));
    const QString where = QStringLiteral("value '%1' of key '%2'").arg(name, keyPath);
    // Checked after the reads above because toObject and value give empty results for a
    // non-object, which this test then rejects.
    if (!json.isObject() || !object.value(QLatin1String("name")).isString())
        damaged(QStringLiteral("a value of key '%1' has no name").arg(keyPath));

    if (type == typeName(RegistryValueType::Integer)) {
        // The 0.5 fallback only applies when data is not a number, which the isDouble test rejects
        // anyway. A fraction fails the comparison (1.5 is cast to 1, and 1.5 != 1), and the range
        // tests keep the value within -2147483648 to 2147483647.
        const double number = data.toDouble(0.5);
        if (!data.isDouble() || number != static_cast<qint32>(number)
            || number < std::numeric_limits<qint32>::min()
            || number > std::numeric_limits<qint32>::max())
            damaged(where + QStringLiteral(" is not a 32-bit integer"));
        return RegistryValue::integer(name, static_cast<qint32>(number));
    }
    if (type == typeName(RegistryValueType::String) || type == typeName(RegistryValueType::ExpandString)) {
        if (!data.isString())
            damaged(where + QStringLiteral(" is not a text"));
        return type == typeName(RegistryValueType::String) ? RegistryValue::string(name, data.toString())
                                                            : RegistryValue::expandString(name, data.toString());
    }
    // Any other type, a missing one included, ends here; damaged never returns.
    damaged(where + QStringLiteral(" has the unknown type '%1'").arg(type));
}

} // namespace

const RegistryValue *RegistryKeyData::value(const QString &name) const
{
    for (const RegistryValue &stored : values) {
        if (sameName(stored.name, name))
            return &stored;
    }
    return nullptr;
}

// Example: with "Country" stored, writing "COUNTRY" replaces the type and data at the same
// position, and the file still says "Country".
void RegistryKeyData::set(const RegistryValue &value)
{
    for (RegistryValue &stored : values) {
        if (sameName(stored.name, value.name)) {
            const QString firstSpelling = stored.name;
            stored = value;
            stored.name = firstSpelling;
            return;
        }
    }
    values.append(value);
}

bool RegistryKeyData::remove(const QString &name)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (sameName(values.at(i).name, name)) {
            values.removeAt(i);
            return true;
        }
    }
    return false;
}

QString RegistryData::normalisedPath(const QString &path)
{
    // Splits on "\" and skips empty parts; a path made only of separators gives "", the root.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

bool RegistryData::keyExists(const QString &path) const
{
    const QString wanted = normalisedPath(path);
    // The root exists even in an empty registry.
    if (wanted.isEmpty())
        return true;
    // The trailing separator makes A\B exist when A\B\C is stored, but not when only A\Bx is.
    const QString below = wanted + QLatin1Char('\\');
    for (const RegistryKeyData &stored : m_keys) {
        if (sameName(stored.path, wanted) || stored.path.startsWith(below, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

const RegistryKeyData *RegistryData::key(const QString &path) const
{
    const QString wanted = normalisedPath(path);
    for (const RegistryKeyData &stored : m_keys) {
        if (sameName(stored.path, wanted))
            return &stored;
    }
    return nullptr;
}

RegistryKeyData &RegistryData::storedKey(const QString &path)
{
    const QString wanted = normalisedPath(path);
    for (RegistryKeyData &stored : m_keys) {
        if (sameName(stored.path, wanted))
            return stored;
    }
    // New keys go last, so the file lists keys in creation order. The returned reference points
    // into m_keys and stays valid only until the list grows again.
    m_keys.append(RegistryKeyData{wanted, {}});
    return m_keys.last();
}

QByteArray RegistryData::toJson() const
{
    QJsonArray keys;
    for (const RegistryKeyData &stored : m_keys) {
        QJsonArray values;
        for (const RegistryValue &value : stored.values) {
            QJsonObject object{{QLatin1String("name"), value.name},
                               {QLatin1String("type"), typeName(value.type)}};
            if (value.type == RegistryValueType::Integer)
                object.insert(QLatin1String("data"), value.number);
            else
                object.insert(QLatin1String("data"), value.text);
            values.append(object);
        }
        keys.append(QJsonObject{{QLatin1String("path"), stored.path}, {QLatin1String("values"), values}});
    }
    const QJsonObject root{{QLatin1String("format"), formatTag}, {QLatin1String("keys"), keys}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

RegistryData RegistryData::fromJson(const QByteArray &json)
{
    RegistryData data;
    // An empty or blank file reads as an empty registry rather than as damaged.
    if (json.trimmed().isEmpty())
        return data;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        damaged(QStringLiteral("not valid JSON at offset %1 (%2)").arg(error.offset).arg(error.errorString()));
    // A top-level array gives an empty object here, which then fails the format test.
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("format")).toString() != formatTag)
        damaged(QStringLiteral("it does not declare the format \"%1\"").arg(formatTag));

    const QJsonValue keys = root.value(QLatin1String("keys"));
    if (!keys.isArray() && !keys.isUndefined())
        damaged(QStringLiteral("\"keys\" is not a list of keys"));
    for (const QJsonValue &keyJson : keys.toArray()) {
        const QJsonObject object = keyJson.toObject();
        if (!keyJson.isObject() || !object.value(QLatin1String("path")).isString())
            damaged(QStringLiteral("a key has no path"));
        const QJsonValue values = object.value(QLatin1String("values"));
        const QString path = normalisedPath(object.value(QLatin1String("path")).toString());
        if (!values.isArray() && !values.isUndefined())
            damaged(QStringLiteral("the values of key '%1' are not a list").arg(path));
        if (data.key(path))
            damaged(QStringLiteral("the key '%1' is listed twice").arg(path));
        RegistryKeyData &stored = data.storedKey(path);
        for (const QJsonValue &valueJson : values.toArray()) {
            const RegistryValue value = valueFromJson(valueJson, path);
            // Value names clash case-blind too, which keeps the one-entry-per-name rule that set
            // and remove rely on.
            if (stored.value(value.name))
                damaged(QStringLiteral("the value '%1' of key '%2' is listed twice").arg(value.name, path));
            stored.values.append(value);
        }
    }
    return data;
}
