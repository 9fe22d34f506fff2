// Times the main window over a store full of exchange rates, on the Qt platform the
// environment names (offscreen or a real X server). One process per mode, since the
// embedded server starts once per process (the start itself is timed by
// bench_window_start on the real program):
//   bench_window fill <program folder> <rates>   fills the store (plus the two pairs below);
//                                                0 rates: only makes a fresh store
//   bench_window switch <program folder>         switches the currency between a pair
//                                                with 7,300 days and one with 10 days
#include "bench/store/RateFiller.h"

#include "ui/widgets/LookupComboBox.h"
#include "ui/MainWindow.h"
#include "platform/ProgramFolder.h"
#include "store/Query.h"
#include "store/Tdm.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Roubles per US dollar over 20 years, roubles per euro over 10 days.
constexpr int LongPair = 840;
constexpr int ShortPair = 978;

void addPair(Tdm &dm, int to, int days)
{
    dm.MyEmbCon->execute(QStringLiteral("DELETE FROM tblexchangerate WHERE FromCurrency=643 AND ToCurrency=%1").arg(to));
    dm.MyEmbCon->execute(QStringLiteral(
                             "INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, "
                             "DayDate, Source, DateEdit) SELECT CONCAT('{', UPPER(UUID()), '}'), 643, %1, "
                             "ROUND(10 + RAND() * 90, 4), 1, DATE_SUB(CURDATE(), INTERVAL d.seq DAY), 'internet', NOW() "
                             "FROM seq_0_to_%2 d")
                             .arg(to)
                             .arg(days - 1));
}

std::unique_ptr<TMainFrm> startWindow(Tdm &dm)
{
    auto window = std::make_unique<TMainFrm>();
    dm.DataModuleCreate();
    window->setDataModule(&dm);
    window->settings() = TessaranSettings::defaults();
    window->ReloadCountryImageCombo();
    window->show();
    QApplication::processEvents();
    return window;
}

void printFigures(const char *name, std::vector<double> figures)
{
    std::sort(figures.begin(), figures.end());
    std::printf("%s\t%.2f\t%.2f\t%.2f\tms\n", name, figures.front(), figures[figures.size() / 2], figures.back());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: bench_window fill|switch <program folder> [rates]\n");
        return 2;
    }
    ProgramFolder::setPath(arguments[2]);
    Tdm dm;
    const QString mode = arguments[1];
    if (mode == QLatin1String("fill")) {
        dm.DataModuleCreate();
        const int rates = arguments.value(3).toInt();
        if (rates > 0) {
            const RateFill fill = fillRates(dm, rates);
            addPair(dm, LongPair, 7300);
            addPair(dm, ShortPair, 10);
            std::fprintf(stderr, "%d pairs of %d days, and the two switching pairs\n", fill.pairs, fill.days);
        }
        return 0;
    }
    const auto window = startWindow(dm);
    std::vector<double> longPair, shortPair;
    for (int i = 0; i < 21; ++i) {
        for (const int currency : {ShortPair, LongPair}) {
            QElapsedTimer timer;
            timer.start();
            window->setSelectedCurrency(currency);
            QApplication::processEvents();
            (currency == LongPair ? longPair : shortPair).push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    std::fprintf(stderr, "%d and %d rows\n", dm.mqryExchangeRate->RecordCount(), 7300);
    printFigures("switch to 7,300 days", longPair);
    printFigures("switch to 10 days", shortPair);
    return 0;
}
