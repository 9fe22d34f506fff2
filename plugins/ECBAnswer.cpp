/*
 * Turns the European Central Bank's CSV answer into BankAnswer records. The body is decoded as
 * UTF-8 and split by CsvTable. The columns are then found by name in the first row. Each failure
 * goes through notRates, which adds an excerpt of the body to the reason.
 */
#include "plugins/ECBAnswer.h"

#include "plugins/AnswerExcerpt.h"
#include "plugins/BankFormat.h"
#include "csv/CsvTable.h"
#include "platform/TessaranError.h"

#include <QStringDecoder>

namespace ECBAnswer {

namespace {

[[noreturn]] void notRates(const LocalizedText &why, const QByteArray &body)
{
    throw TessaranError("Bank.EcbNotRates",
                        QStringLiteral("The European Central Bank's answer is not a list of rates (%1). It begins: %2"),
                        {why, AnswerExcerpt(body)});
}

} // namespace

QList<BankAnswer::Record> records(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return {};
    // Malformed bytes set hasError, so a body in another encoding is refused rather than read with
    // replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        notRates(LocalizedText("Bank.NotUtf8", QStringLiteral("not UTF-8 text")), body);
    QList<QStringList> rows;
    try {
        rows = CsvTable::rows(text);
    } catch (const TessaranError &error) {
        notRates(error.text(), body);
    }
    // An empty list when there are no rows, which then fails the column check below.
    const QStringList header = rows.value(0);
    const qsizetype day = header.indexOf(QStringLiteral("TIME_PERIOD"));
    const qsizetype value = header.indexOf(QStringLiteral("OBS_VALUE"));
    // KEY may be missing; the records then carry an empty Id.
    const qsizetype key = header.indexOf(QStringLiteral("KEY"));
    if (day < 0 || value < 0)
        notRates(LocalizedText("Bank.EcbHeader", QStringLiteral("its header has no TIME_PERIOD and OBS_VALUE columns")),
                 body);
    QList<BankAnswer::Record> result;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // Each row must have the header's field count, so the column indices hold. The header is
        // row 1, so i = 1 is reported as row 2.
        if (row.size() != header.size())
            notRates({"Bank.EcbRow", QStringLiteral("row %1 has %2 fields, the header %3"),
                      {QString::number(i + 1), QString::number(row.size()), QString::number(header.size())}},
                     body);
        // Nominal is always "1": the value is per one euro.
        result << BankAnswer::Record{row.at(day), QStringLiteral("1"), row.at(value), key < 0 ? QString() : row.at(key)};
    }
    return result;
}

BankAnswer::Notation notation()
{
    // ISO days and a decimal point.
    return {BankFormat::isoDay, u'.'};
}

} // namespace ECBAnswer
