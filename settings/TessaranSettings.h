#pragma once

#include <QString>

// The user's settings kept between runs in the registry key settingsKeyPath(); the member
// names are the names of the registry values.
struct TessaranSettings
{
    QString Country;     // international name of the country selected at close
    qint32 ActData = 0;  // code of the data kind last switched to (1 exchange rates .. 6 countries)
    qint32 Currency = 0; // ISO 4217 numeric code of the currency selector's currency
    QString Lang;        // the interface language: base name of its language file
    QString Skin;        // the skin selector's text: a registered skin, "No skin" or empty

    // What a first start stores: Russia, exchange rates, US dollar, Russian, no skin.
    static TessaranSettings defaults();

    bool operator==(const TessaranSettings &other) const;
};

// "\Software\Vorkanth\QZDTessaran\3.0\" of the current user ("3.0" is the settings version).
QString settingsKeyPath();

// Reads the five settings. A first start (no key yet) stores the defaults and reads those,
// with `firstStartLanguage` as the language unless it is empty (the language of the user's
// locale); a value missing from an existing key reads as its default and is not written. Throws
// TessaranError "Invalid data type for '<name>'" for a value of another type; the stored
// values are then left as they are.
TessaranSettings LoadSettings(const QString &firstStartLanguage = QString());

// Writes the five settings in one step, each replacing the value and its type; creates the
// key when it has gone. Throws TessaranError when the registry cannot be written.
void SaveSettings(const TessaranSettings &settings);
