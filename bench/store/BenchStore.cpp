// Timings of the store's hot paths on a filled data folder; run by run-store-bench.sh.
//   bench_store open <program folder>            opens (on first use creates) the store
//   bench_store fill <program folder> <rates>    fills it with exchange rates
//   bench_store measure <program folder>         prints "name<TAB>value<TAB>unit" lines
#include "bench/Rounds.h"
#include "store/OneOffQuery.h"
#include "platform/ProgramFolder.h"
#include "bench/store/RateFiller.h"
#include "store/Tdm.h"
#include "platform/TessaranError.h"
#include "store/WriteBatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <functional>

namespace {

struct Pair
{
    int from;
    int to;
    QString fromLetter;
    QString toLetter;
};

QList<Pair> storedPairs(Tdm &dm)
{
    const auto q = std::make_unique<Query>(dm.MyEmbCon, QStringLiteral(
        "SELECT p.FromCurrency, p.ToCurrency, MIN(f.LetterCode) AS fromLetter, MIN(t.LetterCode) AS toLetter "
        "FROM (SELECT DISTINCT FromCurrency, ToCurrency FROM tblexchangerate) p "
        "JOIN tblcurrency f ON f.NumericCode=p.FromCurrency JOIN tblcurrency t ON t.NumericCode=p.ToCurrency "
        "GROUP BY p.FromCurrency, p.ToCurrency ORDER BY p.FromCurrency, p.ToCurrency"));
    q->Open();
    QList<Pair> pairs;
    for (q->First(); !q->Eof(); q->Next())
        pairs << Pair{int(q->FieldByName(QStringLiteral("FromCurrency")).AsInteger()),
                      int(q->FieldByName(QStringLiteral("ToCurrency")).AsInteger()),
                      q->FieldByName(QStringLiteral("fromLetter")).AsString(),
                      q->FieldByName(QStringLiteral("toLetter")).AsString()};
    return pairs;
}

void report(const char *name, double value, const char *unit)
{
    QTextStream(stdout) << name << '\t' << QString::number(value, 'f', 3) << '\t' << unit << Qt::endl;
}

// Steady state: a warm-up round first, as a running program would have had; then the
// minimum, median and maximum of repeated rounds.
void reportRounds(const char *name, int calls, const std::function<void(int)> &call)
{
    const Spread spread = spreadOf(microsecondsPerCallByRound(9, calls, call));
    for (const auto &[which, value] : {std::pair{"min", spread.min}, {"median", spread.median}, {"max", spread.max}})
        report(qPrintable(QStringLiteral("%1 (%2)").arg(QLatin1String(name), QLatin1String(which))), value, "us/call");
}

double microsecondsPerCall(int calls, const std::function<void(int)> &call)
{
    return spreadOf(microsecondsPerCallByRound(1, calls, call)).median;
}

// The writer pattern of an update run: ask, then edit or add, per value.
double writeValues(Tdm &dm, const Pair &pair, int values, bool batched)
{
    const QDate first = QDate::currentDate().addDays(1);
    QElapsedTimer timer;
    timer.start();
    {
        std::unique_ptr<WriteBatch> batch(batched ? new WriteBatch(dm.MyEmbCon) : nullptr);
        for (int i = 0; i < values; ++i) {
            const QDate day = first.addDays(i);
            const Currency rate = Currency::fromUnits(100000 + i);
            const QString id = dm.ExchangeRateAvailable(pair.to, pair.from, day);
            if (id.isEmpty())
                dm.ExchangeRateAdd(pair.from, pair.to, rate, Currency::fromUnits(10000), day, QStringLiteral("internet"));
            else
                dm.ExchangeRateEdit(id, pair.from, pair.to, rate, Currency::fromUnits(10000), day, QStringLiteral("internet"));
        }
    }
    return double(timer.elapsed()) / 1000.0;
}

void measure(Tdm &dm)
{
    const QList<Pair> pairs = storedPairs(dm);
    if (pairs.isEmpty())
        throw TessaranError(QStringLiteral("No rates stored: run fill first"));
    // Steady state of a running program: the pair-and-day index read once, so that
    // the figures compare lookups, not first reads from the disk.
    dm.MyEmbCon->execute(QStringLiteral(
        "SELECT SUM(FromNumberUnits) FROM tblexchangerate FORCE INDEX (ix_rate_pair_day)"));
    QRandomGenerator random(42);
    // Days drawn from the stored history, so that every lookup finds a rate whatever
    // the fill: the figures then compare the same work over few or many rates.
    const int span = OneOffQuery::firstText(dm.MyEmbCon, QStringLiteral(
        "SELECT DATEDIFF(CURDATE(), MIN(DayDate)) + 1 AS days FROM tblexchangerate"), {}, QStringLiteral("days")).toInt();
    const QDate today = QDate::currentDate();

    reportRounds("GetExchangeRateByDate", 1000, [&](int) {
        const Pair &p = pairs.at(random.bounded(int(pairs.size())));
        dm.GetExchangeRateByDate(p.fromLetter, p.toLetter, today.addDays(-random.bounded(span)).startOfDay());
    });
    reportRounds("ExchangeRateAvailable", 1000, [&](int) {
        const Pair &p = pairs.at(random.bounded(int(pairs.size())));
        dm.ExchangeRateAvailable(p.to, p.from, today.addDays(-random.bounded(span)));
    });
    report("GetCurrencyListByLID (whole history)", microsecondsPerCall(20, [&](int i) {
        const Pair &p = pairs.at(i % pairs.size());
        dm.GetCurrencyListByLID(p.fromLetter, p.toLetter);
    }) / 1000.0, "ms/call");

    const Pair &writer = pairs.first();
    const auto cleanup = [&] {
        dm.MyEmbCon->execute(QStringLiteral("DELETE FROM tblexchangerate WHERE DayDate>CURDATE()"));
    };
    cleanup();
    report("2500 new values, commit per value", writeValues(dm, writer, 2500, false), "s");
    report("2500 rewritten values, commit per value", writeValues(dm, writer, 2500, false), "s");
    cleanup();
    report("2500 new values, one commit per run", writeValues(dm, writer, 2500, true), "s");
    report("2500 rewritten values, one commit per run", writeValues(dm, writer, 2500, true), "s");
    cleanup();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: bench_store open|fill|measure <program folder> [rates]" << Qt::endl;
        return 2;
    }
    ProgramFolder::setPath(args.at(2));
    try {
        Tdm dm;
        dm.DataModuleCreate();
        if (args.at(1) == QLatin1String("fill")) {
            const RateFill fill = fillRates(dm, args.value(3).toInt());
            QTextStream(stdout) << fill.pairs * fill.days << " rates: " << fill.pairs << " pairs x " << fill.days
                                << " days" << Qt::endl;
        } else if (args.at(1) == QLatin1String("measure")) {
            measure(dm);
        }
        return 0;
    } catch (const TessaranError &e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
}
