// The footprint of a fresh store (its data folder, the idle server's resident memory),
// then GetExchangeRateByDate through the session bus on a store of 1,000,000 rates
// beside a bare round trip to the same server process (org.freedesktop.DBus.Peer.Ping,
// answered by the bus library without reaching our code): the minimum, median and
// maximum of repeated rounds, the two measured in turn, and of their ratio per round.
// Then every lookup on a fresh server: 10,000 lookups of 100 pairs, each pair's first
// and second questions included, each timed beside a Ping, their 99th percentiles.
// Then a spreadsheet's workload, 10 pairs of 1,000 days each: 10 calls of
// GetExchangeRatesByDates against 10,000 calls of GetExchangeRateByDate, alternating.
//   bench_automation [rates]     (default 1000000)
// The program is copied from TESSARAN_PROGRAM_DIR (or the build's program folder) into a
// temporary folder; bench_store fills its data folder.
#include "bench/BenchProgramFolder.h"
#include "platform/OleDate.h"
#include "bench/Rounds.h"
#include "tests/support/PrivateSessionBus.h"
#include "automation/InterfaceTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>
#include <QRandomGenerator>
#include <QTextStream>

#include <functional>

namespace {

constexpr int Calls = 300;
constexpr int Rounds = 9;
constexpr int SheetPairs = 10;
constexpr int SheetDays = 1000;
constexpr int SheetRounds = 5;
constexpr int FreshPairs = 100;
constexpr int FreshLookups = 10000;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

void printSpread(const QString &name, const Spread &spread, const QString &unit, int decimals = 1)
{
    out() << name << "\tmin " << QString::number(spread.min, 'f', decimals) << "\tmedian "
          << QString::number(spread.median, 'f', decimals) << "\tmax " << QString::number(spread.max, 'f', decimals)
          << ' ' << unit << Qt::endl;
}

qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

qint64 residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// A fresh program copy, started by the bus for one call and left idle for a moment.
void measureFootprint()
{
    const ProgramCopy fresh(benchProgramFolder());
    PrivateSessionBus session(fresh, 60000);
    if (!session.start())
        return;
    QDBusConnection client = session.connectClient();
    PrivateSessionBus::call(client, QStringLiteral("GetCountryList"));
    QThread::sleep(2);
    out() << "fresh data folder\t" << QString::number(double(folderBytes(fresh.dataFolder())) / 1048576.0, 'f', 1)
          << " MB (goal: at most 20 MB)" << Qt::endl;
    out() << "idle server, resident\t" << QString::number(double(residentKilobytes(session.serverProcess())) / 1024.0, 'f', 1)
          << " MB (goal: at most 40 MB)" << Qt::endl;
    session.disconnectClient(client);
}

QString answer(QDBusConnection &client, const QString &member, const QVariantList &arguments)
{
    const QDBusMessage reply = PrivateSessionBus::call(client, member, arguments);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        out() << member << " failed: " << reply.errorMessage() << Qt::endl;
        std::exit(1);
    }
    return reply.arguments().constFirst().toString();
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

// Every lookup of a fresh server, each timed beside a Ping: random pairs of the given
// ones at random days, so that each pair's first and second questions fall among them.
void everyLookup(QDBusConnection &client, const QList<QPair<QString, QString>> &pairs, double today)
{
    QRandomGenerator random(20100529);
    const QDBusMessage ping = QDBusMessage::createMethodCall(InterfaceTable::BusName, QStringLiteral("/"),
                                                             QStringLiteral("org.freedesktop.DBus.Peer"),
                                                             QStringLiteral("Ping"));
    std::vector<double> lookups, pings;
    QElapsedTimer timer;
    for (int call = 0; call < FreshLookups; ++call) {
        const auto &[from, to] = pairs.at(random.bounded(int(pairs.size())));
        const double day = today - random.bounded(7000.0);
        timer.start();
        answer(client, "GetExchangeRateByDate", {from, to, day});
        lookups.push_back(double(timer.nsecsElapsed()) / 1000.0);
        timer.start();
        client.call(ping);
        pings.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    out() << "fresh server, " << FreshLookups << " lookups of " << pairs.size() << " pairs, each beside a Ping:" << Qt::endl;
    for (const auto &[name, values] : {std::pair{"GetExchangeRateByDate", &lookups}, {"Peer.Ping round trip", &pings}})
        out() << name << "\tmedian " << QString::number(percentile(*values, 0.5), 'f', 1) << "\tp99 "
              << QString::number(percentile(*values, 0.99), 'f', 1) << "\tmax "
              << QString::number(percentile(*values, 1.0), 'f', 1) << " us/call" << Qt::endl;
    out() << "p99 ratio\t" << QString::number(percentile(lookups, 0.99) / percentile(pings, 0.99), 'f', 2)
          << "x (goal: at most 2x)" << Qt::endl;
}

// Each pair's days in one call against one call per day: the same pairs and days, the
// two ways alternating which goes first, after a round that warms both up.
void spreadsheet(QDBusConnection &client, const QStringList &others, double today)
{
    QRandomGenerator random(20100601);
    QList<QPair<QString, QList<double>>> sheet;
    for (int pair = 0; pair < SheetPairs; ++pair) {
        QList<double> days;
        for (int day = 0; day < SheetDays; ++day)
            days << today - random.bounded(7000.0);
        sheet << qMakePair(others.at(pair % others.size()), days);
    }
    QStringList byDates, byDate;
    const auto manyPerCall = [&] {
        byDates.clear();
        for (const auto &[other, days] : sheet) {
            QDBusMessage call = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                               InterfaceTable::UpdatesInterfaceName,
                                                               InterfaceTable::GetExchangeRatesByDatesName);
            call << QStringLiteral("RUB") << other << QVariant::fromValue(days);
            const QDBusMessage reply = client.call(call, QDBus::Block, 60000);
            if (reply.type() != QDBusMessage::ReplyMessage) {
                out() << InterfaceTable::GetExchangeRatesByDatesName << " failed: " << reply.errorMessage() << Qt::endl;
                std::exit(1);
            }
            byDates << reply.arguments().constFirst().toStringList();
        }
    };
    const auto onePerCall = [&] {
        byDate.clear();
        for (const auto &[other, days] : sheet) {
            for (double day : days)
                byDate << answer(client, "GetExchangeRateByDate", {"RUB", other, day});
        }
    };
    QElapsedTimer timer;
    const auto seconds = [&](const std::function<void()> &work) {
        timer.start();
        work();
        return double(timer.nsecsElapsed()) / 1e9;
    };
    std::vector<double> many, one, ratio;
    for (int round = 0; round <= SheetRounds; ++round) {
        double manySeconds = 0;
        double oneSeconds = 0;
        if (round % 2 == 0) {
            manySeconds = seconds(manyPerCall);
            oneSeconds = seconds(onePerCall);
        } else {
            oneSeconds = seconds(onePerCall);
            manySeconds = seconds(manyPerCall);
        }
        if (byDates != byDate) {
            out() << "The answers of the two ways differ" << Qt::endl;
            std::exit(1);
        }
        if (round == 0)
            continue;
        many.push_back(manySeconds * 1000);
        one.push_back(oneSeconds * 1000);
        ratio.push_back(manySeconds / oneSeconds);
    }
    out() << "spreadsheet, " << SheetPairs << " pairs x " << SheetDays << " days, " << SheetRounds << " rounds:" << Qt::endl;
    printSpread(QStringLiteral("%1 calls of %2").arg(SheetPairs).arg(InterfaceTable::GetExchangeRatesByDatesName),
                spreadOf(many), QStringLiteral("ms"));
    printSpread(QStringLiteral("%1 calls of GetExchangeRateByDate").arg(SheetPairs * SheetDays), spreadOf(one),
                QStringLiteral("ms"));
    printSpread(QStringLiteral("ratio"), spreadOf(ratio), QStringLiteral("x (goal: at most 0.1x)"), 3);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QString rates = application.arguments().value(1, QStringLiteral("1000000"));

    const ProgramCopy program(benchProgramFolder());
    if (!program.isValid()) {
        out() << "Build the program first: " << benchProgramFolder() << " holds no program" << Qt::endl;
        return 1;
    }
    measureFootprint();
    const double today = OleDate::fromDate(QDate::currentDate());
    QStringList others;
    {
        PrivateSessionBus filling(program, 60000);
        out() << "Filling the store: " << Qt::flush;
        if (filling.runProgram(QStringLiteral(TESSARAN_BENCH_STORE), {"fill", program.folder(), rates}) != 0)
            return 1;
        if (!filling.start()) {
            out() << filling.errorString() << Qt::endl;
            return 1;
        }
        QDBusConnection client = filling.connectClient();
        // The pairs the filler stored: the ruble against the currencies that have a rate today.
        for (const QString &code : answer(client, "GetCurrencyListByField", {"LetterCode"}).split(QLatin1Char(','))) {
            if (code != QLatin1String("RUB") && answer(client, "GetExchangeRateByDate", {"RUB", code, today}).startsWith("C:"))
                others << code;
        }
        filling.disconnectClient(client);
    }
    if (others.isEmpty()) {
        out() << "No rates of the ruble found" << Qt::endl;
        return 1;
    }
    // The filler's pairs: the ruble and the dollar against the same currencies.
    QList<QPair<QString, QString>> freshPairs;
    for (const QString &base : {QStringLiteral("RUB"), QStringLiteral("USD")}) {
        for (const QString &other : others) {
            if (other != base && freshPairs.size() < FreshPairs)
                freshPairs << qMakePair(base, other);
        }
    }

    PrivateSessionBus session(program, 60000);
    if (!session.start()) {
        out() << session.errorString() << Qt::endl;
        return 1;
    }
    QDBusConnection client = session.connectClient();
    // The bus starts the server at the first call: one that reads no rates.
    answer(client, "GetCurrencyListByField", {"LetterCode"});
    everyLookup(client, freshPairs, today);

    // Steady state of a running program, as in the store's benchmark: the pair-and-day
    // index read once, so that the rounds time lookups, not first reads from the disk.
    answer(client, "RefenceExecSql",
           {QStringLiteral("SELECT SUM(FromNumberUnits) FROM tblexchangerate FORCE INDEX (ix_rate_pair_day)")});

    // Random pairs and moments within the last 7,000 days, time of day included, against
    // a bare round trip to the same process. Two ways in each round (the first round
    // warms up): in turn, 300 lookups and then 300 round trips, each kind of traffic in
    // its own steady state; and call by call, both under the same load of the machine.
    // Between lookups the server's database thread keeps a core awake for a moment,
    // which also speeds up a round trip that follows at once.
    QRandomGenerator random(20100528);
    const QDBusMessage ping = QDBusMessage::createMethodCall(InterfaceTable::BusName, QStringLiteral("/"),
                                                             QStringLiteral("org.freedesktop.DBus.Peer"),
                                                             QStringLiteral("Ping"));
    const auto lookup = [&] {
        const QString other = others.at(random.bounded(int(others.size())));
        answer(client, "GetExchangeRateByDate", {"RUB", other, today - random.bounded(7000.0)});
    };
    struct Timings
    {
        std::vector<double> member, bare, ratio;
        void add(qint64 memberNanoseconds, qint64 bareNanoseconds)
        {
            member.push_back(double(memberNanoseconds) / 1000.0 / Calls);
            bare.push_back(double(bareNanoseconds) / 1000.0 / Calls);
            ratio.push_back(double(memberNanoseconds) / double(bareNanoseconds));
        }
    } inTurn, callByCall;
    QElapsedTimer timer;
    const auto timed = [&](const std::function<void()> &work) {
        timer.start();
        work();
        return timer.nsecsElapsed();
    };
    for (int round = 0; round <= Rounds; ++round) {
        const qint64 lookups = timed([&] { for (int call = 0; call < Calls; ++call) lookup(); });
        const qint64 pings = timed([&] { for (int call = 0; call < Calls; ++call) client.call(ping); });
        qint64 alternateLookups = 0;
        qint64 alternatePings = 0;
        for (int call = 0; call < Calls; ++call) {
            alternateLookups += timed(lookup);
            alternatePings += timed([&] { client.call(ping); });
        }
        if (round == 0)
            continue;
        inTurn.add(lookups, pings);
        callByCall.add(alternateLookups, alternatePings);
    }
    out() << Rounds << " rounds of " << Calls << " calls; " << others.size() << " pairs, " << rates << " rates" << Qt::endl;
    for (const auto &[way, timings] : {std::pair{"in turn", &inTurn}, {"call by call", &callByCall}}) {
        out() << way << ":" << Qt::endl;
        printSpread(QStringLiteral("GetExchangeRateByDate"), spreadOf(timings->member), QStringLiteral("us/call"));
        printSpread(QStringLiteral("Peer.Ping round trip"), spreadOf(timings->bare), QStringLiteral("us/call"));
        printSpread(QStringLiteral("ratio"), spreadOf(timings->ratio), QStringLiteral("x (goal: at most 1.5x)"), 2);
    }
    spreadsheet(client, others, today);
    session.disconnectClient(client);
    return 0;
}
