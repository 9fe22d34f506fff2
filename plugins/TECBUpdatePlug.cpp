/*
 * Checks and runs the European Central Bank plug-in. ECBRunRefusal vets the options before a run.
 * fetchAndStore builds a RatesRun::Plan from the euro to the chosen currency and hands
 * RatesRun::run a fetch step that downloads the series as CSV for the day range. seriesRecords
 * turns the bank's ways of saying "no data" into an empty list. noRates turns an empty list into a
 * failure whose wording comes from a second query for the series' last observation. Every download
 * gets the host's Cancelled as its cancel check.
 */
#include "plugins/TECBUpdatePlug.h"

#include "plugins/BankDownload.h"
#include "plugins/BankFormat.h"
#include "plugins/ECBAnswer.h"
#include "plugins/RatesRun.h"
#include "platform/TessaranError.h"
#include "platform/TextExcerpt.h"

#include <QRegularExpression>

namespace {

// For "USD" this gives /service/data/EXR/D.USD.EUR.SP00.A.
QString seriesPath(const QString &letterCode)
{
    return QStringLiteral("/service/data/EXR/D.%1.EUR.SP00.A").arg(letterCode);
}

// The same series written as a key for messages and the plan's id, e.g. EXR.D.USD.EUR.SP00.A for
// "USD".
QString seriesKey(const QString &letterCode)
{
    return QStringLiteral("EXR.D.%1.EUR.SP00.A").arg(letterCode);
}

QString isoText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The series' records for the query; none for an empty answer, whichever way the bank
// says it: an empty body or a header alone (HTTP 200), or 404 "No results found.".
QList<BankAnswer::Record> seriesRecords(const BankDownload::Connection &connection, const QString &letterCode,
                                        QUrlQuery query, const std::function<bool()> &cancelled)
{
    // The query is taken by value, so adding the format leaves the caller's query unchanged.
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("csvdata"));
    try {
        return ECBAnswer::records(BankDownload::get(connection, seriesPath(letterCode), query, cancelled));
    } catch (const BankDownload::StatusError &error) {
        // Only a 404 whose body holds "No results found." counts as empty; any other status, or a
        // 404 with another body, is rethrown.
        if (error.status() == 404 && error.body().contains("No results found."))
            return {};
        throw;
    }
}

// Why the bank gave no rates of the currency in the days: the series' last rate tells
// whether the bank knows the currency and still publishes it.
LocalizedText noRates(const BankDownload::Connection &connection, const QString &letterCode, const DayRange &days,
                      const std::function<bool()> &cancelled)
{
    // Built first because it is both the answer when the series is alive and the start of the
    // message when the second query fails.
    const LocalizedText inTheseDays("Bank.EcbNoRates",
                                    QStringLiteral("The European Central Bank has no rates of %1 from %2 to %3: no rates "
                                                   "in these days. Nothing was stored."),
                                    {letterCode, RatesRun::dayText(days.first), RatesRun::dayText(days.last)});
    QUrlQuery lastRate;
    // Asks for the newest observation only, to learn whether and until when the series exists.
    lastRate.addQueryItem(QStringLiteral("lastNObservations"), QStringLiteral("1"));
    QList<BankAnswer::Record> last;
    try {
        last = seriesRecords(connection, letterCode, lastRate, cancelled);
    } catch (const TessaranError &error) {
        return LocalizedText("Bank.EcbLastRateFailed", QStringLiteral("%1 Asking for its last rate failed: %2"),
                             {inTheseDays, error.text()});
    }
    if (last.isEmpty())
        return LocalizedText("Bank.EcbNoSeries",
                             QStringLiteral("The European Central Bank publishes no euro rates of %1 (it has no series "
                                            "%2). Nothing was stored."),
                             {letterCode, seriesKey(letterCode)});
    // The last record is taken as the newest; an unparsable date leaves lastDay empty and falls
    // through to "no rates in these days".
    const std::optional<QDate> lastDay = BankFormat::isoDay(last.constLast().date);
    // Example: last rate 2022-03-01 and days from 2024-01-01 yields "no longer publishes"; a last
    // rate on or after the first day yields the plain no-rates text.
    if (lastDay && *lastDay < days.first)
        return LocalizedText("Bank.EcbNoLonger",
                             QStringLiteral("The European Central Bank no longer publishes euro rates of %1: its last "
                                            "rate is of %2. Nothing was stored."),
                             {letterCode, RatesRun::dayText(*lastDay)});
    return inTheseDays;
}

} // namespace

QString ECBLetterCode(const CostomOptinsAndParam &options)
{
    const LetterCodeField &field = options.ToCurrencyLetter;
    // The field need not end in a zero: qstrnlen stops at the first zero or after four bytes, so
    // "USD\0" gives "USD", and four letters give a four-letter code, which the three-letter check
    // then refuses.
    return QString::fromLatin1(field.data(), qsizetype(qstrnlen(field.data(), field.size())));
}

std::optional<LocalizedText> ECBRunRefusal(const CostomOptinsAndParam &options)
{
    // The checks run in this order: a euro-area country first, then a three-letter code, then a
    // currency other than the euro itself.
    if (options.CurrencyDeciminal != ECBEuroCode)
        return LocalizedText("Bank.EcbNotEuro",
                             QStringLiteral("The European Central Bank quotes rates against the euro (978). %1 has the "
                                            "currency %2, so its rates would be stored wrongly; choose a country of "
                                            "the euro area to fetch them. Nothing was fetched."),
                             {RatesRun::countryText(options), QString::number(options.CurrencyDeciminal)});
    static const QRegularExpression letters(QStringLiteral("^[A-Z]{3}$"));
    const QString code = ECBLetterCode(options);
    if (!letters.match(code).hasMatch())
        return LocalizedText("Bank.EcbNoLetterCode",
                             QStringLiteral("The currency %1 has no letter code of three capital letters (\"%2\"), "
                                            "which the European Central Bank's series are named by. Nothing was "
                                            "fetched."),
                             {QString::number(options.ToCurrencyDeciminal), TextExcerpt(code)});
    // The euro is recognised either by its numeric code or by its letters, so a mismatched pair is
    // still refused.
    if (options.ToCurrencyDeciminal == ECBEuroCode || code == QLatin1String("EUR"))
        return LocalizedText("Bank.EcbEuroAgainstEuro",
                             QStringLiteral("The euro's rate against the euro is 1; choose another currency. Nothing "
                                            "was fetched."));
    return std::nullopt;
}

std::optional<LocalizedText> TECBUpdatePlug::refusal(iTesaranOutputIn &) const
{
    return ECBRunRefusal(m_options);
}

int TECBUpdatePlug::fetchAndStore(iTesaranOutputIn &host, const DayRange &days)
{
    const QString code = ECBLetterCode(m_options);
    const BankDownload::Connection connection{BankSettings::load(ECBBank), m_connectOptions};
    // The lambda captures the host by reference; it is only used inside this call.
    const auto cancelled = [&host] { return host.Cancelled(); };
    RatesRun::Plan plan;
    plan.days = days;
    plan.from = ECBEuroCode;
    plan.to = m_options.ToCurrencyDeciminal;
    plan.id = seriesKey(code);
    plan.currency = code;
    plan.notation = ECBAnswer::notation();
    plan.valueInTo = true;
    return RatesRun::run(host, plan, [&] {
        QUrlQuery query;
        // Days are sent as ISO text, e.g. 2024-01-02.
        query.setQueryItems({{QStringLiteral("startPeriod"), isoText(days.first)},
                             {QStringLiteral("endPeriod"), isoText(days.last)}});
        const QList<BankAnswer::Record> records = seriesRecords(connection, code, query, cancelled);
        // An empty answer fails the run; building the reason costs one more request to the bank.
        if (records.isEmpty())
            throw TessaranError(noRates(connection, code, days, cancelled));
        return records;
    });
}

UpdatePlugInfo TECBUpdatePlug::GetInfo()
{
    // Reports the exchange-rate data kind; the last field is the version's OLE day serial.
    return {true, ExchangeRateData, QStringLiteral("Vorkanth"), 46127};
}

CaptionAndIconRec TECBUpdatePlug::GetCaptionAndIcon()
{
    return {QStringLiteral("Exchange rates from the European Central Bank (against the euro)"), QIcon()};
}
