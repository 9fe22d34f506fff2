/*
 * Holds the steps every bank's run shares. daysRefusal checks the days, and Exclusive holds a
 * process-wide flag for a run's length. run calls the fetch and feeds the records through
 * storeRecords to the host. Any early stop becomes a TessaranError that says how many rates stay
 * stored. Progress(0, 0) closes the bar before a normal return and on each TessaranError path,
 * which storeRecords' stop or a fetch failure reach.
 */
#include "plugins/RatesRun.h"

#include "platform/ShortDate.h"
#include "platform/TessaranError.h"
#include "platform/TextExcerpt.h"

#include <QSet>

#include <optional>

namespace RatesRun {

namespace {

// Set and cleared only by Exclusive; a plain bool.
bool running = false;

// Wording of the final message: 3 gives "3 rates were stored and stay stored".
LocalizedText storedText(int stored)
{
    if (stored == 0)
        return {"Bank.NoRateStored", QStringLiteral("no rate was stored")};
    if (stored == 1)
        return {"Bank.OneRateStored", QStringLiteral("1 rate was stored and stays stored")};
    return {"Bank.RatesStored", QStringLiteral("%1 rates were stored and stay stored"), {QString::number(stored)}};
}

// Hands the records to the host; answers why it stopped early (a record refused, a
// cancel), or nothing, and sets `stored`. Errors of the host are thrown.
std::optional<LocalizedText> storeRecords(iTesaranOutputIn &host, const Plan &plan,
                                          const QList<BankAnswer::Record> &records, int &stored)
{
    const int count = int(records.size());
    AddValueRec value;
    value.typedata = ExchangeRateData;
    value.par1 = plan.from;
    value.par2 = plan.to;
    // Counts distinct days: two records of one day count once, so `stored` is the days handed
    // over, not the records.
    QSet<QDate> handedOver;
    const auto stop = [&](std::optional<LocalizedText> why) {
        // Every return goes through stop, so `stored` is set on each exit that does not throw.
        stored = int(handedOver.size());
        return why;
    };
    for (int i = 0; i < count; ++i) {
        const BankAnswer::Record &record = records.at(i);
        BankAnswer::Rate rate;
        try {
            rate = BankAnswer::convert(record, plan.notation);
        } catch (const TessaranError &error) {
            return stop(error.text());
        }
        // A record outside the days stops the whole run; the records before it are already handed
        // over and stay.
        if (rate.day < plan.days.first || rate.day > plan.days.last)
            return stop(BankAnswer::recordMessage(
                record, {"Bank.DayOutside",
                         QStringLiteral("was refused: the day lies outside the days asked for, %1 to %2"),
                         {dayText(plan.days.first), dayText(plan.days.last)}}));
        if (record.id != plan.id)
            return stop(BankAnswer::recordMessage(
                record, {"Bank.OtherCurrency", QStringLiteral("was refused: it is not of the currency asked for, %1"),
                         {TextExcerpt(plan.id)}}));
        value.Date = rate.day;
        // valueInTo decides which value goes where. An ECB record with nominal 1 and value 1.08
        // gives Value1 = 1, Value2 = 1.08. A central bank record with nominal 10 and value 25.5
        // gives Value1 = 25.5, Value2 = 10.
        value.Value1 = plan.valueInTo ? rate.nominal : rate.value;
        value.Value2 = plan.valueInTo ? rate.value : rate.nominal;
        host.AddValue(value);
        handedOver.insert(rate.day);
        // i is zero-based and reported after record i is handed over.
        host.Progress(i, count);
        // A cancel after the last record is ignored, since every record was handed over.
        if (host.Cancelled() && i + 1 < count)
            return stop(LocalizedText("Bank.CancelledAfter",
                                      QStringLiteral("The update of %1 was cancelled after %2 of %3 rates"),
                                      {plan.currency, QString::number(i + 1), QString::number(count)}));
    }
    return stop(std::nullopt);
}

} // namespace

QString dayText(const QDate &day)
{
    return ShortDateText(day);
}

std::optional<LocalizedText> daysRefusal(const DayRange &days)
{
    for (const QDate &day : {days.first, days.last}) {
        // A null or invalid QDate is refused here too.
        if (!day.isValid() || day.year() < 1 || day.year() > 9999)
            return LocalizedText("Bank.DayOutsideYears",
                                 QStringLiteral("The day %1 is not a day of the years 1 to 9999. Nothing was fetched."),
                                 {TextExcerpt(day.toString(QStringLiteral("yyyy-MM-dd")))});
    }
    if (days.first > days.last)
        return LocalizedText("Bank.FirstAfterLast",
                             QStringLiteral("The first day (%1) is after the last day (%2). Nothing was fetched."),
                             {dayText(days.first), dayText(days.last)});
    // The count includes both ends, so first equal to last gives 1, and 36525 days from first are
    // allowed.
    if (days.first.daysTo(days.last) + 1 > MaxRunDays)
        return LocalizedText("Bank.TooManyDays",
                             QStringLiteral("The days from %1 to %2 are %3 days; one run asks for at most %4 "
                                            "(100 years). Nothing was fetched."),
                             {dayText(days.first), dayText(days.last),
                              QString::number(days.first.daysTo(days.last) + 1), QString::number(MaxRunDays)});
    return std::nullopt;
}

LocalizedText countryText(const CostomOptinsAndParam &options)
{
    // With no name the text is a general one.
    if (options.Country.isEmpty())
        return {"Bank.SelectedCountry", QStringLiteral("The selected country")};
    return options.Country;
}

Exclusive::Exclusive()
{
    // Throws before setting the flag; a failed construction runs no destructor, so the other run's
    // flag stays set.
    if (running)
        throw TessaranError("Bank.AnotherRun",
                            QStringLiteral("Another update of the exchange rates is running; try again when it has ended."));
    running = true;
}

Exclusive::~Exclusive()
{
    running = false;
}

int run(iTesaranOutputIn &host, const Plan &plan, const std::function<QList<BankAnswer::Record>()> &fetch)
{
    host.Fetching();
    // The run ends the same way whatever happens: the bar goes, the values handed over
    // are stored (the host's last step).
    bool ended = false;
    const auto endRun = [&] {
        // Marked before Progress(0, 0), so if that call throws inside the try, the catch rethrows
        // it as it is instead of ending twice.
        ended = true;
        host.Progress(0, 0);
    };
    try {
        const QList<BankAnswer::Record> records = fetch();
        int stored = 0;
        const std::optional<LocalizedText> stopped = storeRecords(host, plan, records, stored);
        endRun();
        // Thrown after endRun, so `ended` makes the catch pass it on unchanged.
        if (stopped)
            throw TessaranError("Bank.Stopped", QStringLiteral("%1; %2."), {*stopped, storedText(stored)});
        return stored;
    } catch (const TessaranError &error) {
        if (ended)
            throw;
        // Ending after a failure may fail too; then both texts go into one error.
        try {
            endRun();
        } catch (const TessaranError &endError) {
            throw TessaranError("Bank.EndFailed", QStringLiteral("%1 Ending the run failed too: %2"),
                                {error.text(), endError.text()});
        }
        // The original error, once the bar is closed.
        throw;
    }
}

} // namespace RatesRun
