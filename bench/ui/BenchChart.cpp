// Times the history chart: building its series from a list of exchange rates and the
// first paint, for 730 and 7,300 days (two and twenty years of daily rates), the two
// lists alternating so that each round draws other data than the one before. Prints the
// minimum, median and maximum in milliseconds of each and the ratio of their medians, as
// time on the clock and as processor time of the drawing thread: on a machine shared with
// other work the clock also counts the time others ran, the processor time does not.
//   bench_chart [rounds]        (default 15; TESSARAN_PROGRAM_DIR: the built program folder)
#include "bench/BenchProgramFolder.h"
#include "bench/Rounds.h"

#include "store/Query.h"
#include "store/Tdm.h"
#include "tests/support/StoreFixture.h"
#include "ui/chart/HistoryChart.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// Roubles per `to` over `days` days ending today, quoted per unit or per ten units.
void addPair(Tdm &dm, int to, int days)
{
    dm.MyEmbCon->execute(QStringLiteral(
                             "INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, "
                             "DayDate, Source, DateEdit) SELECT CONCAT('{', UPPER(UUID()), '}'), 643, %1, "
                             "ROUND(10 + RAND() * 90, 4), IF(RAND() < 0.5, 1, 10), "
                             "DATE_SUB(CURDATE(), INTERVAL d.seq DAY), 'internet', NOW() FROM seq_0_to_%2 d")
                             .arg(to)
                             .arg(days - 1));
}

// The pair's list as the window's grid holds it: the store's statement of the rates.
std::unique_ptr<Query> openList(Tdm &dm, int to)
{
    auto list = std::make_unique<Query>(dm.MyEmbCon, dm.mqryExchangeRate->SQL());
    list->setParam(QStringLiteral("par2"), 643);
    list->setParam(QStringLiteral("par1"), to);
    list->Open();
    return list;
}

double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Times
{
    std::vector<double> clock;
    std::vector<double> processor;
};

void print(const char *name, const Times &times)
{
    for (const auto &[kind, values] : {std::pair{"clock", &times.clock}, std::pair{"processor", &times.processor}}) {
        const Spread figure = spreadOf(*values);
        std::printf("%-36s %-10s %8.2f %8.2f %8.2f ms\n", name, kind, figure.min, figure.median, figure.max);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TESSARAN_PROGRAM_DIR", benchProgramFolder().toUtf8());
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    StoreFixture store;
    Tdm &dm = store.dm();
    addPair(dm, 840, 7300);
    addPair(dm, 978, 730);
    const std::unique_ptr<Query> longList = openList(dm, 840);
    const std::unique_ptr<Query> shortList = openList(dm, 978);
    const HistoryColumns columns{QStringLiteral("DayDate"), QStringLiteral("FromNumberUnits"),
                                 QStringLiteral("ToNumberUnits")};

    HistoryChart chart;
    chart.resize(900, 420);
    chart.show();
    QApplication::processEvents();

    // From handing the chart the list to the picture painted: the series, the axes, the
    // chart's layout and one paint.
    const auto draw = [&](Query &list, Times &times) {
        QElapsedTimer timer;
        timer.start();
        const double processorStart = threadMilliseconds();
        chart.showList(&list, columns);
        QApplication::processEvents();
        chart.viewport()->repaint();
        times.clock.push_back(double(timer.nsecsElapsed()) / 1e6);
        times.processor.push_back(threadMilliseconds() - processorStart);
    };
    Times warmUp, shortTimes, longTimes;
    draw(*shortList, warmUp);
    draw(*longList, warmUp);
    for (int round = 0; round < rounds; ++round) {
        draw(*shortList, shortTimes);
        draw(*longList, longTimes);
    }
    std::printf("%-36s %-10s %8s %8s %8s\n", "figure", "time", "min", "median", "max");
    print("series and first paint, 730 days", shortTimes);
    print("series and first paint, 7300 days", longTimes);
    std::printf("7300 against 730 days at the median: %.2fx on the clock, %.2fx in processor time "
                "(goal: at most 3x, and 7300 days in at most 30 ms)\n",
                spreadOf(longTimes.clock).median / spreadOf(shortTimes.clock).median,
                spreadOf(longTimes.processor).median / spreadOf(shortTimes.processor).median);
    return 0;
}
