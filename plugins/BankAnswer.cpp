/*
 * Reads the bank's rate answer into raw records and turns one record into a checked Rate. records
 * decodes the bytes with DecodeXmlBytes and requires a ValCurs root. It collects each child
 * element through readRecord and any non-blank text as a possible refusal, then reads to the end
 * so that a late XML error still rejects the whole answer. convert parses a record with the
 * Notation's day reader or BankFormat::day and with BankFormat::number, then checks the ranges;
 * each failure throws a TessaranError built by notRates or recordMessage.
 */
#include "plugins/BankAnswer.h"

#include "plugins/AnswerExcerpt.h"
#include "plugins/BankFormat.h"
#include "platform/TessaranError.h"
#include "platform/TextExcerpt.h"
#include "plugins/XmlBytes.h"

#include <QXmlStreamReader>

namespace BankAnswer {

namespace {

// Every rejection of the body, except the bank's refusal, comes through here, so each message has
// one shape: the reason, then the page's first words from AnswerExcerpt.
[[noreturn]] void notRates(const LocalizedText &why, const QByteArray &body)
{
    throw TessaranError("Bank.NotRates", QStringLiteral("The bank's answer is not a list of rates (%1). It begins: %2"),
                        {why, AnswerExcerpt(body)});
}


// The text of the current element, which must hold text only.
QString elementText(QXmlStreamReader &xml)
{
    // With ErrorOnUnexpectedElement, an element nested inside Nominal or Value sets the reader's
    // error instead of being dropped, and records then reports it as not XML at a line.
    return xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
}

// Called with the reader on a record's start element; the attributes are taken first, as they
// belong to that start token. Children other than Nominal and Value are skipped, and a missing one
// stays empty and fails later in convert. The reader is left on the record's end element.
Record readRecord(QXmlStreamReader &xml)
{
    Record record;
    record.date = xml.attributes().value(QLatin1String("Date")).toString();
    record.id = xml.attributes().value(QLatin1String("Id")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Nominal"))
            record.nominal = elementText(xml);
        else if (xml.name() == QLatin1String("Value"))
            record.value = elementText(xml);
        else
            xml.skipCurrentElement();
    }
    return record;
}

} // namespace

QList<Record> records(const QByteArray &body)
{
    QString text;
    try {
        // A decoding failure becomes the reason inside the not-rates message, so the caller sees
        // one kind of error whatever went wrong.
        text = DecodeXmlBytes(body);
    } catch (const TessaranError &error) {
        notRates(error.text(), body);
    }
    QXmlStreamReader xml(text);
    // False either for a parse error or for a body with no element at all, such as an empty one.
    if (!xml.readNextStartElement()) {
        notRates(xml.hasError() ? LocalizedText("Bank.NotXml", QStringLiteral("not XML: %1"), {xml.errorString()})
                                : LocalizedText("Bank.NoElement", QStringLiteral("no element")),
                 body);
    }
    if (xml.name() != QLatin1String("ValCurs"))
        notRates({"Bank.RootElement", QStringLiteral("its root element is <%1>"), {xml.name().toString()}}, body);

    // readRecord consumes each record's own end element, so the only EndElement this loop meets is
    // the root's, which stops it.
    QList<Record> result;
    QString refusal;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            result << readRecord(xml);
        else if (token == QXmlStreamReader::Characters && !xml.isWhitespace())
            refusal += xml.text();
        else if (token == QXmlStreamReader::EndElement)
            break;
    }
    // Anything after the root (or a broken record) makes the whole answer unreadable.
    while (!xml.atEnd())
        xml.readNext();
    // A broken record or trailing garbage surfaces here, after all records were read, so no
    // partial list is ever returned.
    if (xml.hasError())
        notRates({"Bank.NotXmlAtLine", QStringLiteral("not XML: %1 at line %2"),
                  {xml.errorString(), QString::number(xml.lineNumber())}},
                 body);
    // Text counts as a refusal only when no record came with it; for example <ValCurs>Error in
    // parameters</ValCurs> gives "The bank refused the request: Error in parameters".
    if (!refusal.trimmed().isEmpty() && result.isEmpty())
        throw TessaranError("Bank.Refused", QStringLiteral("The bank refused the request: %1"),
                            {TextExcerpt(refusal.simplified())});
    return result;
}

// An empty Date or Id is named by words instead of showing nothing; the Id is quoted and both
// texts are cut by TextExcerpt.
LocalizedText recordMessage(const Record &record, const LocalizedText &what)
{
    const LocalizedText day = record.date.isEmpty() ? LocalizedText("Bank.UnnamedDay", QStringLiteral("an unnamed day"))
                                                    : TextExcerpt(record.date);
    const LocalizedText id = record.id.isEmpty() ? LocalizedText("Bank.NoId", QStringLiteral("none"))
                                                 : QString(QLatin1Char('"') + TextExcerpt(record.id) + QLatin1Char('"'));
    return {"Bank.Record", QStringLiteral("The bank's record of %1 %2 (the record's Id: %3)"), {day, what, id}};
}

Rate convert(const Record &record, const Notation &notation)
{
    const auto fail = [&](const LocalizedText &what, const QString &text) {
        throw TessaranError(recordMessage(
            record, {"Bank.DoesNotConvert", QStringLiteral("does not convert: %1 \"%2\""), {what, TextExcerpt(text)}}));
    };
    const auto refuse = [&](const QString &what, const QString &text, const LocalizedText &why) {
        throw TessaranError(recordMessage(
            record, {"Bank.ValueRefused", QStringLiteral("was refused: %1 \"%2\" %3"), {what, TextExcerpt(text), why}}));
    };
    // A Notation without a day reader means the central bank's "dd.mm.yyyy".
    const std::optional<QDate> day = notation.day ? notation.day(record.date) : BankFormat::day(record.date);
    if (!day)
        fail(LocalizedText("Bank.TheDay", QStringLiteral("the day")), record.date);
    const std::optional<Currency> value = BankFormat::number(record.value, notation.decimalPoint);
    if (!value)
        fail(QStringLiteral("Value"), record.value);
    const std::optional<Currency> nominal = BankFormat::number(record.nominal, notation.decimalPoint);
    if (!nominal)
        fail(QStringLiteral("Nominal"), record.nominal);
    // Value and nominal are compared in Currency units, which MaxAmountUnits is already scaled to.
    // The later check multiplies value/nominal by Scale and refuses a result below 0.5, where the
    // per-unit rate would round to zero units.
    const LocalizedText notInRange("Bank.NotInRange", QStringLiteral("is not above 0 and below %1"),
                                   {QStringLiteral("100000000000000")});
    if (value->units() <= 0 || value->units() >= MaxAmountUnits)
        refuse(QStringLiteral("Value"), record.value, notInRange);
    if (nominal->units() <= 0 || nominal->units() >= MaxAmountUnits)
        refuse(QStringLiteral("Nominal"), record.nominal, notInRange);
    // Below half a ten-thousandth per unit the stored rate would read as 0.
    if (double(value->units()) / double(nominal->units()) * double(Currency::Scale) < 0.5)
        refuse(QStringLiteral("Value"), record.value,
               {"Bank.RoundsToZero", QStringLiteral("for a nominal of \"%1\" gives a rate of one unit that rounds to 0"),
                {TextExcerpt(record.nominal)}});
    return {*day, *value, *nominal};
}

} // namespace BankAnswer
