// The store on a MariaDB server against the embedded one: the same lookups, and what
// the change counter's polling costs a program that only waits.
//   bench_server embedded <rates>   a temporary embedded store
//   bench_server server <rates>     a private mariadbd, reached over its socket
// Prints "name<TAB>value<TAB>unit" lines; run both and compare (one store per process:
// the library starts once).
#include "bench/BenchProgramFolder.h"
#include "bench/Rounds.h"
#include "bench/store/RateFiller.h"
#include "platform/ProgramFolder.h"
#include "platform/TessaranError.h"
#include "store/OneOffQuery.h"
#include "store/Tdm.h"
#include "tests/support/MariaDbServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace {

void report(const QString &name, const Spread &spread, const char *unit)
{
    QTextStream out(stdout);
    for (const auto &[which, value] : {std::pair{"min", spread.min}, {"median", spread.median}, {"max", spread.max}})
        out << name << " (" << which << ")\t" << QString::number(value, 'f', 3) << '\t' << unit << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args.at(1) != QLatin1String("embedded") && args.at(1) != QLatin1String("server"))) {
        QTextStream(stderr) << "usage: bench_server embedded|server <rates>" << Qt::endl;
        return 2;
    }
    const bool onServer = args.at(1) == QLatin1String("server");
    QTemporaryDir program;
    QTemporaryDir home;
    QFile::copy(benchProgramFolder() + QStringLiteral("/create.sql"), program.filePath(QStringLiteral("create.sql")));
    ProgramFolder::setPath(program.path());
    std::unique_ptr<MariaDbServer> server;
    if (onServer) {
        server = std::make_unique<MariaDbServer>();
        qputenv("HOME", QFile::encodeName(home.path()));
        server->writeOptionFile(home.path(), QStringLiteral("root"));
    }
    try {
        Tdm dm;
        dm.setServer(onServer);
        dm.DataModuleCreate();
        const RateFill fill = fillRates(dm, args.at(2).toInt());
        QTextStream(stderr) << fill.pairs << " pairs of " << fill.days << " days" << Qt::endl;
        const auto pairs = OneOffQuery::open(
            dm.MyEmbCon, QStringLiteral("SELECT MIN(f.LetterCode) AS f, MIN(t.LetterCode) AS t FROM "
                                        "(SELECT DISTINCT FromCurrency, ToCurrency FROM tblexchangerate) p "
                                        "JOIN tblcurrency f ON f.NumericCode=p.FromCurrency "
                                        "JOIN tblcurrency t ON t.NumericCode=p.ToCurrency GROUP BY p.FromCurrency, p.ToCurrency"));
        QList<QPair<QString, QString>> letters;
        for (pairs->First(); !pairs->Eof(); pairs->Next())
            letters << qMakePair(pairs->fieldAt(0).AsString(), pairs->fieldAt(1).AsString());
        QRandomGenerator random(42);
        const QDate today = QDate::currentDate();
        const auto lookup = [&](int) {
            const auto &pair = letters.at(random.bounded(int(letters.size())));
            dm.GetExchangeRateByDate(pair.first, pair.second, today.addDays(-random.bounded(fill.days)).startOfDay());
        };
        report(QStringLiteral("GetExchangeRateByDate, kept histories"), spreadOf(microsecondsPerCallByRound(9, 1000, lookup)),
               "us/call");
        // As the first question of a pair after another program wrote: the kept names and
        // histories dropped, so the names and the rate are read by statement.
        report(QStringLiteral("GetExchangeRateByDate, by statement"), spreadOf(microsecondsPerCallByRound(9, 300, [&](int i) {
                   dm.MyEmbCon->countForeignWrite();
                   lookup(i);
               })),
               "us/call");
        if (onServer) {
            const Spread poll = spreadOf(microsecondsPerCallByRound(9, 100, [&](int) { dm.pollChanges(); }));
            report(QStringLiteral("change counter poll"), poll, "us/poll");
            QTextStream(stdout) << "polling while idle (median)\t"
                                << QString::number(poll.median / (Tdm::PollInterval * 10.0), 'f', 4) << "\t% of a core"
                                << Qt::endl;
        }
    } catch (const TessaranError &error) {
        QTextStream(stderr) << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}
