#pragma once

#include <QString>
#include <QVector>

#include <array>

class QXmlStreamWriter;

// The country list file: <Body><Data> with one element per country holding twelve
// value elements. The import ignores the country elements' names.
namespace CountryFile {

struct Item
{
    const char *element;
    const char *column;
};

// The value elements in the order they are written; the first ten are texts.
extern const std::array<Item, 12> Items;
constexpr int UuidItem = 0;
constexpr int NumericCodeItem = 10;
constexpr int FlagItem = 11;

// One country element of the file, values in the order of Items.
struct CountryEntry
{
    int position = 0;
    QString elementName;
    qint64 line = 0;
    std::array<QString, 12> values;

    QString where() const;
};

QString nativeName(const QString &fileName);

// The country's element name: every character a name cannot hold (blanks, apostrophes,
// commas, parentheses...) becomes "_", and "_" goes first when the name would not
// start with a letter or "_".
QString countryElementName(const QString &countryName);

// The first character of the text that XML 1.0 cannot carry (control characters,
// unpaired surrogates), or -1.
qsizetype firstNonXmlChar(const QString &text);

void writeValue(QXmlStreamWriter &xml, const char *element, const QString &text);

// Reads the whole file, refusing anything the import does not expect, so that nothing
// is written from a file that fails half way.
QVector<CountryEntry> readCountryFile(const QString &fileName);

} // namespace CountryFile
