/*
 * Drives one bank plug-in inside a test. The constructor wires a host callback on the store and
 * builds the plug-in through the maker. run() loads the front's answer and the options, then
 * executes the plug-in, and storedRates() reads back what the run wrote. The front, the progress
 * list and the error string are shared state that each run() resets or overwrites, so a test reads
 * them after one run and before the next.
 */
#include "tests/support/BankRun.h"

#include "platform/TessaranError.h"
#include "store/Query.h"
#include "store/Tdm.h"

std::optional<DayRange> BankRun::Front::AskDays(const DayRange &days)
{
    // Keeps the range the plug-in proposed for a test to check; the reply is whatever run() last
    // put in answer.
    offered = days;
    return answer;
}

void BankRun::Front::Tell(const LocalizedText &text)
{
    told << text.text();
}

BankRun::BankRun(Tdm &store, PlugMaker make)
    : host(std::make_shared<TDefaultOutIntf>(store)), m_store(store), m_make(std::move(make))
{
    // An interval of zero makes the host report every value, so progress holds each step of a run.
    host->setProgressInterval(0);
    QObject::connect(host.get(), &TDefaultOutIntf::progressChanged, host.get(),
                     [this](int value, int count) { progress << qMakePair(value, count); });
    remakePlug();
    // The tests' bank is local: no proxy of the machine may stand between.
    plug->SetConnectOptoins(InetConnetOpt());
}

void BankRun::remakePlug()
{
    plug = m_make(front);
    plug->Initialize();
    plug->SetCalBackIntf(host);
}

CostomOptinsAndParam BankRun::roublesPer(int toCurrency, int fromCurrency)
{
    CostomOptinsAndParam options;
    options.Country = QStringLiteral("Russia");
    options.CurrencyDeciminal = fromCurrency;
    options.ToCurrencyDeciminal = toCurrency;
    return options;
}

bool BankRun::run(const CostomOptinsAndParam &options, const DayRange &days)
{
    // The front answers the plug-in's day question with this range during the coming run.
    front->answer = days;
    plug->SetCustomOptoins(options);
    // Cleared here so that both hold only this run's reports and error.
    progress.clear();
    error.clear();
    try {
        return plug->Execute();
    } catch (const TessaranError &thrown) {
        error = thrown.message();
        return false;
    }
}

QStringList BankRun::storedRates() const
{
    // Ordering by day, then currency, lets a test compare the whole list with an expected one.
    Query q(m_store.MyEmbCon, QStringLiteral("SELECT * FROM tblexchangerate ORDER BY DayDate, ToCurrency"));
    q.Open();
    QStringList result;
    for (q.First(); !q.Eof(); q.Next()) {
        // The first three values go through single arg calls; the three string values share one
        // three-argument arg call.
        result << QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(q.FieldByName(QStringLiteral("DayDate")).AsDate().toString(Qt::ISODate))
                      .arg(q.FieldByName(QStringLiteral("FromCurrency")).AsInteger())
                      .arg(q.FieldByName(QStringLiteral("ToCurrency")).AsInteger())
                      .arg(q.FieldByName(QStringLiteral("FromNumberUnits")).AsCurrency().toSqlText(),
                           q.FieldByName(QStringLiteral("ToNumberUnits")).AsCurrency().toSqlText(),
                           q.FieldByName(QStringLiteral("Source")).AsString());
    }
    return result;
}
