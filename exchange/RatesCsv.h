#pragma once

#include "csv/CsvFormat.h"
#include "store/Tdm.h"

#include <QList>
#include <QString>

// Exchange rates as CSV: the day, the value (units of the first currency) and the
// nominal (units of the second), as the exchange-rate list shows and the import reads
// them back.
namespace RatesCsv {

// The header of a file made without a window: the English captions of the list.
QStringList englishCaptions();

QString csv(const QList<Tdm::ExchangeRateValue> &rates, const QStringList &captions, const CsvFormat &format);

} // namespace RatesCsv
