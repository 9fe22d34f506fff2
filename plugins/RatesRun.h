#pragma once

#include "plugins/BankAnswer.h"
#include "plugins/TessaranSDK.h"
#include "plugins/iUpdateFront.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What every bank plug-in's run does the same way: the checks of the days, one run at a
// time in the process, and handing an answer's records to the host with progress, cancel
// and the count of what stays stored when the run fails.
namespace RatesRun {

// The most days one run asks for: 100 years. The banks' rates begin in 1992 and 1999;
// the bound keeps a run's answer and its work within reach of the answer's size limit.
inline constexpr int MaxRunDays = 36525;

// Why the days cannot be asked for, or nothing: a day outside the years 1 to 9999, a
// first day after the last, more than MaxRunDays days.
std::optional<LocalizedText> daysRefusal(const DayRange &days);

// The days of the messages, in the user's short date format as the window shows days.
QString dayText(const QDate &day);

// The country of a run's refusal: its name, or the selected country when it has none.
LocalizedText countryText(const CostomOptinsAndParam &options);

// Held for the whole of a plug-in's Execute: the window's run and an unattended one would
// share the store's connection and its write batch. Throws TessaranError while another
// run holds it.
class Exclusive
{
public:
    Exclusive();
    ~Exclusive();
    Exclusive(const Exclusive &) = delete;
    Exclusive &operator=(const Exclusive &) = delete;
};

// How the records of an answer become the host's values.
struct Plan
{
    DayRange days;
    int from = 0;     // ISO 4217 numeric codes of the stored pair
    int to = 0;
    QString id;       // the records' Id of the currency asked for; a record with another is refused
    QString currency; // the currency in messages
    BankAnswer::Notation notation;
    // false: a record's value is the price of its nominal units of `to` in `from` (the
    // central bank); true: the value is the amount of `to` for the nominal of `from` (the
    // European Central Bank's units per euro).
    bool valueInTo = false;
};

// A run after its checks: host.Fetching(), then `fetch` (the download and the reading of
// the whole answer), then the records handed over in order with Progress(i, n) after
// each, the run always ending with Progress(0, 0). Answers how many days were stored.
// Throws TessaranError for a failure of `fetch`, a record that does not convert or is
// refused (BankAnswer::convert, a day outside the plan's days, another Id), a store error
// or a cancel; the message says how many rates were stored before it (they stay).
int run(iTesaranOutputIn &host, const Plan &plan, const std::function<QList<BankAnswer::Record>()> &fetch);

} // namespace RatesRun
