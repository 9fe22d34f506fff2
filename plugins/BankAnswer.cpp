#include "plugins/BankAnswer.h"

#include "plugins/AnswerExcerpt.h"
#include "plugins/BankFormat.h"
#include "platform/TessaranError.h"
#include "platform/TextExcerpt.h"
#include "plugins/XmlBytes.h"

#include <QXmlStreamReader>

namespace BankAnswer {

namespace {

[[noreturn]] void notRates(const QString &why, const QByteArray &body)
{
    throw TessaranError(QStringLiteral("The bank's answer is not a list of rates (%1). It begins: %2")
                            .arg(why, AnswerExcerpt(body)));
}

// The text of the current element, which must hold text only.
QString elementText(QXmlStreamReader &xml)
{
    return xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
}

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
        text = DecodeXmlBytes(body);
    } catch (const TessaranError &error) {
        notRates(error.message(), body);
    }
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement()) {
        notRates(xml.hasError() ? QStringLiteral("not XML: %1").arg(xml.errorString()) : QStringLiteral("no element"),
                 body);
    }
    if (xml.name() != QLatin1String("ValCurs"))
        notRates(QStringLiteral("its root element is <%1>").arg(xml.name()), body);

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
    if (xml.hasError())
        notRates(QStringLiteral("not XML: %1 at line %2").arg(xml.errorString()).arg(xml.lineNumber()), body);
    if (!refusal.trimmed().isEmpty() && result.isEmpty())
        throw TessaranError(QStringLiteral("The bank refused the request: %1").arg(TextExcerpt(refusal.simplified())));
    return result;
}

QString recordMessage(const Record &record, const QString &what)
{
    const QString day = record.date.isEmpty() ? QStringLiteral("an unnamed day") : TextExcerpt(record.date);
    return QStringLiteral("The bank's record of %1 %2 (the record's Id: %3)")
        .arg(day, what, record.id.isEmpty() ? QStringLiteral("none") : QLatin1Char('"') + TextExcerpt(record.id) + QLatin1Char('"'));
}

Rate convert(const Record &record, const Notation &notation)
{
    const auto fail = [&](const QString &what, const QString &text) {
        throw TessaranError(recordMessage(record, QStringLiteral("does not convert: %1 \"%2\"").arg(what, TextExcerpt(text))));
    };
    const auto refuse = [&](const QString &what, const QString &text, const QString &why) {
        throw TessaranError(
            recordMessage(record, QStringLiteral("was refused: %1 \"%2\" %3").arg(what, TextExcerpt(text), why)));
    };
    const std::optional<QDate> day = notation.day ? notation.day(record.date) : BankFormat::day(record.date);
    if (!day)
        fail(QStringLiteral("the day"), record.date);
    const std::optional<Currency> value = BankFormat::number(record.value, notation.decimalPoint);
    if (!value)
        fail(QStringLiteral("Value"), record.value);
    const std::optional<Currency> nominal = BankFormat::number(record.nominal, notation.decimalPoint);
    if (!nominal)
        fail(QStringLiteral("Nominal"), record.nominal);
    const QString notInRange = QStringLiteral("is not above 0 and below 100000000000000");
    if (value->units() <= 0 || value->units() >= MaxAmountUnits)
        refuse(QStringLiteral("Value"), record.value, notInRange);
    if (nominal->units() <= 0 || nominal->units() >= MaxAmountUnits)
        refuse(QStringLiteral("Nominal"), record.nominal, notInRange);
    // Below half a ten-thousandth per unit the stored rate would read as 0.
    if (double(value->units()) / double(nominal->units()) * double(Currency::Scale) < 0.5)
        refuse(QStringLiteral("Value"), record.value,
               QStringLiteral("for a nominal of \"%1\" gives a rate of one unit that rounds to 0").arg(TextExcerpt(record.nominal)));
    return {*day, *value, *nominal};
}

} // namespace BankAnswer
