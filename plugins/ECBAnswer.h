#pragma once

#include "plugins/BankAnswer.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The European Central Bank's answer to a request for one series of its euro reference
// rates in SDMX csvdata: a header line naming the columns, then one line per day. Only
// KEY, TIME_PERIOD and OBS_VALUE are read, by their names; the other columns (TITLE_COMPL
// is quoted and holds commas) changed over the years and are skipped.
namespace ECBAnswer {

// The records in the order of the answer: the day "yyyy-mm-dd", the value (units of the
// currency per euro, decimal point), the nominal "1" (one euro), the Id the series' KEY.
// An empty body or a header alone is no records. Throws TessaranError saying what came
// back when the body is not UTF-8 CSV or lacks the TIME_PERIOD or OBS_VALUE column.
QList<BankAnswer::Record> records(const QByteArray &body);

// The notation of these records for BankAnswer::convert.
BankAnswer::Notation notation();

} // namespace ECBAnswer
