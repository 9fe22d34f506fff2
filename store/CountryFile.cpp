/*
 * Holds the value names of the country list file, the XML helpers used to write it, and the reader
 * that loads it back into entries. The writing helpers keep element names and texts within what
 * XML 1.0 allows. Reading goes through CountryFileReader, which walks the stream token by token:
 * the prolog, the root, the first <Data>, then each country and its value elements. Every
 * deviation throws TessaranError before any entry is returned, so a caller gets the whole list or
 * nothing.
 */
#include "store/CountryFile.h"

#include "platform/TessaranError.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace CountryFile {

// Only the first and last pairs differ between element and column: UUID maps to ID and FlagInStr
// to FlagIcon. The order fixes UuidItem, NumericCodeItem, FlagItem and the indexes of
// CountryEntry::values.
const std::array<Item, 12> Items = {{{"UUID", "ID"},
                                     {"CountryName_National", "CountryName_National"},
                                     {"CountryName_International", "CountryName_International"},
                                     {"NationalLanguage_National", "NationalLanguage_National"},
                                     {"NationalLanguage_International", "NationalLanguage_International"},
                                     {"Currency_International", "Currency_International"},
                                     {"Currency_National", "Currency_National"},
                                     {"CurrencyShrt_National", "CurrencyShrt_National"},
                                     {"CurrencyShrt_International", "CurrencyShrt_International"},
                                     {"LetterCode", "LetterCode"},
                                     {"NumericCode", "NumericCode"},
                                     {"FlagInStr", "FlagIcon"}}};

namespace {

// XML names, without ':' (it would need a declared namespace prefix).
bool isNameStartChar(char32_t c)
{
    // These are the XML 1.0 NameStartChar ranges without ':'. Digits, '-' and '.' may follow in a
    // name but may not begin one.
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6)
        || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
        || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
        || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool isXmlChar(char32_t c)
{
    // Allows tab, line feed, carriage return and every other code point except the controls, the
    // surrogates, U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString nativeName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

QString countryElementName(const QString &countryName)
{
    std::u32string name;
    // For example, "Côte d'Ivoire" becomes "Côte_d_Ivoire", "1st" becomes "_1st", and an empty
    // name becomes "_".
    for (const char32_t c : countryName.toStdU32String())
        name += isNameChar(c) ? c : U'_';
    if (name.empty() || !isNameStartChar(name.front()))
        name.insert(name.begin(), U'_');
    return QString::fromStdU32String(name);
}

qsizetype firstNonXmlChar(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A well-formed surrogate pair is one character above U+FFFF, which XML allows, so both
        // halves are skipped. A lone half returns its own index below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !isXmlChar(c.unicode()))
            return i;
    }
    return -1;
}

void writeValue(QXmlStreamWriter &xml, const char *element, const QString &text)
{
    xml.writeStartElement(QLatin1String(element));
    // A raw carriage return would be read back as a line feed.
    const QStringList pieces = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Each '\r' is written as the reference &#13; between the pieces. For example, "a\r\nb" is
        // written as a&#13; followed by a line feed and b. Text without '\r' is one piece.
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        xml.writeCharacters(pieces.at(i));
    }
    xml.writeEndElement();
}

QString CountryEntry::where() const
{
    return QStringLiteral("country %1 (<%2> at line %3)").arg(position).arg(elementName).arg(line);
}

namespace {

// Reads the whole file into country entries, refusing anything the import does not
// expect, so that nothing is written from a file that fails half way.
class CountryFileReader
{
public:
    CountryFileReader(const QString &fileName, const QByteArray &bytes) : m_fileName(fileName), m_xml(bytes) {}

    QVector<CountryEntry> read()
    {
        // readProlog() stops on the root's start element, so name() below is the root's name.
        readProlog();
        const QString root = m_xml.name().toString();
        bool dataFound = false;
        QVector<CountryEntry> countries;
        // Each child is consumed whole, by readData() or skipElement(), so the first EndElement
        // seen here is the root's. Any <Data> after the first is skipped.
        for (QXmlStreamReader::TokenType token = next(); token != QXmlStreamReader::EndElement; token = next()) {
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (!dataFound && m_xml.name() == QLatin1String("Data")) {
                countries = readData();
                dataFound = true;
            } else {
                skipElement();
            }
        }
        // Drains the remaining tokens so that malformed content after the root still throws
        // through next().
        while (next() != QXmlStreamReader::EndDocument) {
        }
        if (!dataFound)
            refuse(QStringLiteral("its root element <%1> holds no <Data> element").arg(root));
        return countries;
    }

private:
    QXmlStreamReader::TokenType next()
    {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        // Every token passes through here, so a well-formedness error anywhere stops the read with
        // its line and column.
        if (token == QXmlStreamReader::Invalid)
            throw TessaranError(QStringLiteral("The country list file %1 is not well-formed XML: %2 (line %3, column %4)")
                                    .arg(nativeName(m_fileName), m_xml.errorString())
                                    .arg(m_xml.lineNumber())
                                    .arg(m_xml.columnNumber()));
        return token;
    }

    [[noreturn]] void refuse(const QString &reason) const
    {
        throw TessaranError(QStringLiteral("The country list file %1 cannot be imported: %2.")
                                .arg(nativeName(m_fileName), reason));
    }

    // Names the current token for refusal messages. Kinds not listed fall back to Qt's token name.
    QString nodeKind() const
    {
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::Comment:
            return QStringLiteral("a comment");
        case QXmlStreamReader::ProcessingInstruction:
            return QStringLiteral("a processing instruction");
        case QXmlStreamReader::DTD:
            return QStringLiteral("a document type declaration");
        case QXmlStreamReader::EntityReference:
            return QStringLiteral("an entity reference");
        case QXmlStreamReader::StartElement:
            return QStringLiteral("the element <%1>").arg(m_xml.name());
        case QXmlStreamReader::Characters:
            return QStringLiteral("text");
        default:
            return m_xml.tokenString();
        }
    }

    // Up to the root element, which must be the document's first node.
    void readProlog()
    {
        for (;;) {
            switch (next()) {
            case QXmlStreamReader::StartDocument:
                // The version is set by an XML declaration, and a file carrying one is refused.
                if (!m_xml.documentVersion().isEmpty())
                    refuse(QStringLiteral("an XML declaration stands before the root element"));
                break;
            case QXmlStreamReader::StartElement:
                return;
            case QXmlStreamReader::Characters:   // only whitespace can stand here
                break;
            default:
                refuse(QStringLiteral("%1 stands before the root element (line %2)").arg(nodeKind()).arg(m_xml.lineNumber()));
            }
        }
    }

    void skipElement()
    {
        // Called right after a start element. depth counts open elements and reaches zero on the
        // matching end element.
        for (int depth = 1; depth > 0;) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::StartElement)
                ++depth;
            else if (token == QXmlStreamReader::EndElement)
                --depth;
        }
    }

    // Every node of <Data> is a country element; whitespace between them is layout.
    QVector<CountryEntry> readData()
    {
        QVector<CountryEntry> countries;
        for (QXmlStreamReader::TokenType token = next(); token != QXmlStreamReader::EndElement; token = next()) {
            if (token == QXmlStreamReader::StartElement)
                countries << readCountry(int(countries.size()) + 1);
            else if (token != QXmlStreamReader::Characters || !m_xml.isWhitespace() || m_xml.isCDATA())
                refuse(QStringLiteral("the <Data> element holds %1 at line %2, where only country elements may stand")
                           .arg(nodeKind())
                           .arg(m_xml.lineNumber()));
        }
        return countries;
    }

    // The first element of each value name is used; other children are ignored.
    CountryEntry readCountry(int position)
    {
        CountryEntry entry;
        entry.position = position;
        entry.elementName = m_xml.name().toString();
        entry.line = m_xml.lineNumber();
        // found keeps the first element of each value name. For example, a second <UUID> in one
        // country is skipped.
        std::array<bool, Items.size()> found{};
        for (QXmlStreamReader::TokenType token = next(); token != QXmlStreamReader::EndElement; token = next()) {
            if (token != QXmlStreamReader::StartElement)
                continue;
            const auto item = std::find_if(Items.begin(), Items.end(),
                                           [&](const Item &i) { return m_xml.name() == QLatin1String(i.element); });
            // When nothing matches, index equals Items.size(), but the end() test below runs
            // first, so found is never indexed with it.
            const auto index = size_t(item - Items.begin());
            if (item == Items.end() || found[index]) {
                skipElement();
                continue;
            }
            found[index] = true;
            entry.values[index] = readText(entry, item->element);
        }
        // An empty value element counts as found with an empty text. Only a missing element
        // refuses the file.
        for (size_t i = 0; i < Items.size(); ++i)
            if (!found[i])
                refuse(QStringLiteral("%1 has no <%2> element").arg(entry.where(), QLatin1String(Items[i].element)));
        return entry;
    }

    // A value element holds one text or nothing.
    QString readText(const CountryEntry &entry, const char *element)
    {
        QString text;
        // Consecutive text tokens, such as text next to CDATA, are appended. Any other node
        // refuses the file.
        for (QXmlStreamReader::TokenType token = next(); token != QXmlStreamReader::EndElement; token = next()) {
            if (token != QXmlStreamReader::Characters)
                refuse(QStringLiteral("the <%1> element of %2 holds %3 at line %4 instead of a single text")
                           .arg(QLatin1String(element), entry.where(), nodeKind())
                           .arg(m_xml.lineNumber()));
            text += m_xml.text();
        }
        return text;
    }

    QString m_fileName;
    QXmlStreamReader m_xml;
};

} // namespace

QVector<CountryEntry> readCountryFile(const QString &fileName)
{
    QFile file(fileName);
    // The whole file is read into memory before parsing begins.
    if (!file.open(QIODevice::ReadOnly))
        throw TessaranError(QStringLiteral("Cannot read the country list file %1: %2")
                                .arg(nativeName(fileName), file.errorString()));
    return CountryFileReader(fileName, file.readAll()).read();
}

} // namespace CountryFile
