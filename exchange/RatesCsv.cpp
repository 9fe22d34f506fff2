/*
 * Writes exchange rates as CSV: a header line of the given captions, then one line per rate, in
 * the list's order, holding its day, from-units and to-units as the format writes them.
 */
#include "exchange/RatesCsv.h"

#include "csv/CsvWriter.h"

namespace RatesCsv {

QStringList englishCaptions()
{
    return {QStringLiteral("Date"), QStringLiteral("Value"), QStringLiteral("Currency units")};
}

QString csv(const QList<Tdm::ExchangeRateValue> &rates, const QStringList &captions, const CsvFormat &format)
{
    // The captions are written as given, whatever their count, while each row always has three
    // cells.
    QString text = CsvWriter::line(captions, format.separator);
    for (const Tdm::ExchangeRateValue &rate : rates)
        text += CsvWriter::line({format.dayText(rate.DayDate), format.numberText(rate.FromNumberUnits),
                                 format.numberText(rate.ToNumberUnits)},
                                format.separator);
    return text;
}

} // namespace RatesCsv
