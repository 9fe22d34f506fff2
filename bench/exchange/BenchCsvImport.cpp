// The CSV import of 100,000 lines of exchange rates into a pair that has none yet, then
// over the same days again (every day rewritten), each round from the file's bytes to
// the commit: decoding, recognising the form, checking every line and writing in one
// transaction. Each round takes another pair, so the store grows by the file's rates a
// round, as it does when a person imports one currency's history after another.
// Goal: under 2 s. Run: build/bench/bench_csv_import [rounds]
#include "bench/BenchProgramFolder.h"
#include "bench/Rounds.h"
#include "csv/CsvText.h"
#include "csv/CsvWriter.h"
#include "exchange/CsvImport.h"
#include "store/Selection.h"
#include "tests/support/StoreFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int Lines = 100000;

// A Russian spreadsheet's file: byte-order mark, ";", decimal commas, CRLF.
QByteArray spreadsheetFile()
{
    const CsvFormat format = CsvFormat::forSpreadsheet(QLocale(QStringLiteral("ru_RU")));
    QString text = CsvWriter::line({QStringLiteral("Дата"), QStringLiteral("Значение")}, format.separator);
    const QDate first(1900, 1, 1);
    for (int i = 0; i < Lines; ++i)
        text += CsvWriter::line({format.dayText(first.addDays(i)),
                                 format.numberText(Currency::fromUnits(250000 + (i * 7919) % 700000))},
                                format.separator);
    return format.encode(text);
}

double importSeconds(Tdm &dm, const QByteArray &file, int currency)
{
    QElapsedTimer timer;
    timer.start();
    const QString text = CsvText::decode(file);
    CsvImport::Plan plan;
    plan.table = StoreChange::Table::ExchangeRates;
    plan.layout = CsvDetection::detect(text);
    plan.columns = {0, 1, -1};
    const CsvImport::Checked checked = CsvImport::check(CsvImport::records(text, plan.layout), plan);
    // The store's share is what remains of the round.
    std::printf("  decoded, recognised and checked in %.3f s\n", double(timer.nsecsElapsed()) / 1e9);
    CsvImport::write(dm, plan, checked, currency);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (checked.lines != Lines || checked.badLines != 0)
        qFatal("the file did not read as %d good lines", Lines);
    return seconds;
}

void print(const char *what, const std::vector<double> &rounds)
{
    const Spread spread = spreadOf(rounds);
    std::printf("%-40s min %.3f s, median %.3f s, max %.3f s (goal: under 2 s)\n", what, spread.min, spread.median,
                spread.max);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    // The store fixture copies create.sql from the built program folder.
    qputenv("TESSARAN_PROGRAM_DIR", QFile::encodeName(benchProgramFolder()));
    StoreFixture store;
    store.loadCountries({{"Russia", "RUB", 643, "Russian Ruble"}, {"United States", "USD", 840, "US Dollar"}});
    store.dm().selection()->selectCountry(store.idOf(QStringLiteral("Russia")));
    const QByteArray file = spreadsheetFile();
    std::printf("%d lines, %.1f MB\n", Lines, double(file.size()) / 1e6);

    std::vector<double> fresh, again;
    for (int r = 0; r < rounds; ++r) {
        // Numeric codes no currency has, one pair a round.
        const int currency = 900 + r;
        std::printf("round %d: the store holds %d rates\n", r + 1, r * Lines);
        fresh.push_back(importSeconds(store.dm(), file, currency));
        again.push_back(importSeconds(store.dm(), file, currency));
    }
    print("new days", fresh);
    print("the same days again (all rewritten)", again);
    return 0;
}
