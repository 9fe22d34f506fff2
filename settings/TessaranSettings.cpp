/*
 * Reads and writes the five settings as values of the current user's key settingsKeyPath().
 * storedForm is the single mapping from the struct to registry values, used both for first-start
 * creation and for saving, so names and types match what LoadSettings reads. LoadSettings creates
 * the key only when it is missing and then reads each value, falling back to its default.
 */
#include "settings/TessaranSettings.h"

#include "platform/Registry.h"

#include <QList>

namespace {

const QString country = QStringLiteral("Country");
const QString actData = QStringLiteral("ActData");
const QString currency = QStringLiteral("Currency");
const QString lang = QStringLiteral("Lang");
const QString skin = QStringLiteral("Skin");

QList<RegistryValue> storedForm(const TessaranSettings &settings)
{
    // Country, Lang and Skin are strings, ActData and Currency integers, matching the readStringOr
    // and readIntegerOr calls in LoadSettings.
    return {RegistryValue::string(country, settings.Country),
            RegistryValue::integer(actData, settings.ActData),
            RegistryValue::integer(currency, settings.Currency),
            RegistryValue::string(lang, settings.Lang),
            RegistryValue::string(skin, settings.Skin)};
}

} // namespace

TessaranSettings TessaranSettings::defaults()
{
    // The fields follow the struct's order. 840 is the ISO 4217 code of the US dollar, and an
    // empty Skin makes SkinLoader::load() answer Look::Unchanged.
    return {QStringLiteral("Russia"), 1, 840, QStringLiteral("Russian"), QString()};
}

bool TessaranSettings::operator==(const TessaranSettings &other) const
{
    return Country == other.Country && ActData == other.ActData && Currency == other.Currency
           && Lang == other.Lang && Skin == other.Skin;
}

QString settingsKeyPath()
{
    return QStringLiteral("\\Software\\Vorkanth\\QZDTessaran\\3.0\\");
}

TessaranSettings LoadSettings(const QString &firstStartLanguage)
{
    RegistryKey key = RegistryKey::currentUser(settingsKeyPath());
    // Looked at first, so that a start with settings never needs to write.
    if (!key.exists()) {
        TessaranSettings first = TessaranSettings::defaults();
        if (!firstStartLanguage.isEmpty())
            first.Lang = firstStartLanguage;
        // The values just stored are then read back below, like those of any existing key.
        key.create(storedForm(first));
    }

    // A key may hold other values only (the bank's): each missing value is its default.
    const TessaranSettings defaults = TessaranSettings::defaults();
    TessaranSettings settings;
    settings.Country = key.readStringOr(country, defaults.Country);
    settings.ActData = key.readIntegerOr(actData, defaults.ActData);
    settings.Currency = key.readIntegerOr(currency, defaults.Currency);
    settings.Lang = key.readStringOr(lang, defaults.Lang);
    settings.Skin = key.readStringOr(skin, defaults.Skin);
    return settings;
}

void SaveSettings(const TessaranSettings &settings)
{
    RegistryKey key = RegistryKey::currentUser(settingsKeyPath());
    const QList<RegistryValue> values = storedForm(settings);
    // An existing key gets writeValues(). A missing one is created holding the values, and
    // writeValues() runs only when that creation reports failure.
    if (key.exists() || !key.create(values))
        key.writeValues(values);
}
