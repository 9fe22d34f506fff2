/*
 * Writes the country list to an XML file and reads such a file back into the country table. Saving
 * walks the myqryCountry cursor and writes one element per country under Body/Data, with the text
 * items, then the numeric code and flag, in the order of the Items table. Loading reads the whole
 * file and checks every entry before any write. It then appends or edits rows inside one
 * transaction and, on failure, reloads the list and returns the cursor to its previous row. Both
 * paths first require an open store.
 */
#include "store/Tdm.h"

#include "store/CountryFile.h"
#include "platform/TessaranError.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include <limits>

using namespace CountryFile;

void Tdm::SaveCountryToXml(const QString &filename)
{
    requireOpenStore();
    // Written beside the target and renamed over it at the end: a failure leaves no half file.
    QSaveFile file(filename);
    if (!file.open(QIODevice::WriteOnly))
        throw TessaranError(QStringLiteral("Cannot write the country list file %1: %2")
                                .arg(nativeName(filename), file.errorString()));
    QXmlStreamWriter xml(&file);
    xml.writeStartElement(QStringLiteral("Body"));
    xml.writeStartElement(QStringLiteral("Data"));
    Query &countries = *myqryCountry;
    // Moves the shared cursor itself, so after the save it stands past the last country.
    for (countries.First(); !countries.Eof(); countries.Next()) {
        const QString name = countries.FieldByName(QStringLiteral("CountryName_International")).AsString();
        xml.writeStartElement(countryElementName(name));
        for (int i = 0; i < NumericCodeItem; ++i) {
            const QString text = countries.FieldByName(QLatin1String(Items[i].column)).AsString();
            // A character that XML cannot carry stops the save before commit(), so the target file
            // is not replaced. The message gives its code point padded to four hex digits:
            // character 0x1 gives "1", then "0001".
            const qsizetype bad = firstNonXmlChar(text);
            if (bad >= 0) {
                const QString code = QString::number(text.at(bad).unicode(), 16).toUpper();
                throw TessaranError(QStringLiteral("Cannot write the country list file %1: the %2 of the country \"%3\" "
                                                   "holds the character U+%4, which XML cannot carry")
                                        .arg(nativeName(filename), QLatin1String(Items[i].column), name,
                                             code.rightJustified(4, QLatin1Char('0'))));
            }
            writeValue(xml, Items[i].element, text);
        }
        // A country without a currency code is written with 0.
        writeValue(xml, Items[NumericCodeItem].element,
                   QString::number(countries.FieldByName(QStringLiteral("NumericCode")).AsInteger()));
        writeValue(xml, Items[FlagItem].element, FlagIconToHex());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    // Checked only after the closing tags, because the writer records device errors without
    // throwing. Only a successful commit() replaces the target.
    if (xml.hasError() || !file.commit())
        throw TessaranError(QStringLiteral("Cannot write the country list file %1: %2")
                                .arg(nativeName(filename), file.errorString()));
}

namespace {

// Refuses values the table cannot take, before anything is written.
void checkValues(const QString &fileName, const CountryEntry &entry, Query &countries)
{
    const auto refuse = [&](const QString &reason) {
        throw TessaranError(QStringLiteral("The country list file %1 cannot be imported: %2 %3.")
                                .arg(nativeName(fileName), entry.where(), reason));
    };
    // The UUID decides whether an entry appends or edits a row, so an empty one is refused.
    if (entry.values[UuidItem].isEmpty())
        refuse(QStringLiteral("has an empty <UUID>"));
    const QString &code = entry.values[NumericCodeItem];
    // An empty code passes because the import then leaves the stored code as it is. toInt fails on
    // text such as "12a" and on values outside int, such as "99999999999".
    bool isInteger = true;
    if (!code.isEmpty())
        code.toInt(&isInteger, 10);
    if (!isInteger)
        refuse(QStringLiteral("has the <NumericCode> \"%1\", which is not a decimal integer from %2 to %3")
                   .arg(code)
                   .arg(std::numeric_limits<int>::min())
                   .arg(std::numeric_limits<int>::max()));
    for (int i = 0; i < NumericCodeItem; ++i) {
        // A width of 0 or less skips the check. The length is counted in code points, so a
        // character outside the BMP counts once even though it takes two UTF-16 units.
        const int width = countries.FieldByName(QLatin1String(Items[i].column)).def().size;
        const QString &text = entry.values[size_t(i)];
        if (width > 0 && text.toStdU32String().size() > size_t(width))
            refuse(QStringLiteral("has the <%1> \"%2\", longer than the %3 characters the column holds")
                       .arg(QLatin1String(Items[i].element), text)
                       .arg(width));
    }
}

// An empty element writes nothing over a column that holds nothing, so NULL stays NULL.
void setText(Field field, const QString &text)
{
    // For example, empty text over "Bern" writes an empty string, while empty text over NULL
    // writes nothing.
    if (!text.isEmpty() || !field.IsNull())
        field.setValue(text);
}

} // namespace

void Tdm::ReloadCountryFromXml(const QString &Filename, bool OnlyAdd)
{
    requireOpenStore();
    const QVector<CountryEntry> entries = readCountryFile(Filename);
    Query &countries = *myqryCountry;
    // Every entry is checked before the transaction begins, so a refused file writes nothing at
    // all.
    for (const CountryEntry &entry : entries)
        checkValues(Filename, entry, countries);

    // A pending change of the list is the user's own, not part of the import.
    countries.Post();
    // A RecNo() below 0 means there is no current row, and then no position is restored after a
    // failure.
    const QString previousId = countries.RecNo() >= 0 ? countries.FieldByName(QStringLiteral("ID")).AsString() : QString();
    // One transaction: a failure half way (a database error) leaves nothing half imported.
    store()->beginTransaction();
    try {
        for (const CountryEntry &entry : entries) {
            const QString &uuid = entry.values[UuidItem];
            // A country not yet stored is appended. With OnlyAdd, a stored country is skipped
            // unchanged.
            if (!CountryAvailable(uuid)) {
                countries.Append();
            } else if (OnlyAdd) {
                continue;
            } else {
                // The table compares identifiers without regard to case.
                if (!countries.Locate(QStringLiteral("ID"), uuid, Query::CaseInsensitive))
                    throw TessaranError(QStringLiteral("The country list file %1 cannot be imported: %2 names the country "
                                                       "%3, which is in the database but not in the country list; "
                                                       "reopen the list")
                                            .arg(nativeName(Filename), entry.where(), uuid));
                countries.Edit();
            }
            // Text items go through setText, so an empty element leaves a NULL column NULL.
            for (int i = 0; i < NumericCodeItem; ++i)
                setText(countries.FieldByName(QLatin1String(Items[i].column)), entry.values[size_t(i)]);
            const QString &code = entry.values[NumericCodeItem];
            // An empty code keeps the stored one; any other code passed checkValues, so toInt
            // succeeds.
            if (!code.isEmpty())
                countries.FieldByName(QStringLiteral("NumericCode")).setValue(code.toInt());
            const QString &flag = entry.values[FlagItem];
            // Follows the same rule as setText: an empty flag is passed on only when a stored icon
            // exists.
            if (!flag.isEmpty() || !countries.FieldByName(QStringLiteral("FlagIcon")).IsNull())
                HexToFlagIcon(flag);
            countries.Post();
        }
        store()->commitTransaction();
    } catch (...) {
        // The list held the rolled-back rows: read it again and go back to where it was.
        countries.Cancel();
        store()->rollbackTransaction();
        countries.Reopen();
        if (!previousId.isEmpty())
            countries.Locate(QStringLiteral("ID"), previousId);
        throw;
    }
}
