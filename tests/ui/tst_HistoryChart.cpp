// The history chart beside the grid, in the real window over the real store: what it
// draws for each kind, country and currency, when it reloads, zoom and pan, the point
// under the cursor, the focus shared with the grid, the export and the remembered layout.
#include "ui/MenuMnemonics.h"
#include "tests/support/WindowFixture.h"

#include "platform/TessaranError.h"
#include "settings/ChartLayout.h"
#include "store/Query.h"
#include "store/Tdm.h"
#include "ui/ChartPane.h"
#include "ui/chart/HistoryChart.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ModalDialog.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTableView>
#include <QValueAxis>
#include <QXYSeries>
#include <QtTest>

namespace {

// Rates of the rouble: per US dollar on three days (one quoted for 10 dollars), per euro
// on one; of the euro per US dollar on one. The refinancing rate comes latest first.
const QString History = QStringLiteral(
    "INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate, Source) VALUES "
    "('{R1}', 643, 840, 30.5, 1, '2010-01-11', 'manual'), ('{R2}', 643, 840, 301, 10, '2010-01-12', 'manual'), "
    "('{R3}', 643, 840, 30.2, 1, '2010-01-13', 'manual'), ('{R4}', 643, 978, 43.25, 1, '2010-01-12', 'manual'), "
    "('{R5}', 978, 840, 0.75, 1, '2010-01-12', 'manual');"
    "INSERT INTO tblfederalfundsrate (id, mvalue, DayDate, RefCountry, Source) VALUES "
    "('{F1}', 8.75, '2010-01-01', '%1', 'manual'), ('{F2}', 11.5, '2009-06-01', '%1', 'manual');"
    "INSERT INTO tblinflationindex (id, mvalue, DayDate, RefCountry, Source) VALUES "
    "('{I1}', 101.2, '2009-12-31', '%2', 'manual');"
    "INSERT INTO tblminimumwage (id, RefCountry, DayDate, mValue, mValueInDay, Source) VALUES "
    "('{W1}', '%1', '2009-01-01', 4330, 25.8, 'manual'), ('{W2}', '%1', '2010-01-01', 4330, 26.1, 'manual'), "
    "('{W3}', '%1', '2011-06-01', 4611, 27.4, 'manual');"
    "INSERT INTO tblvat (id, mvalue, Description, RefCountry, Source) VALUES ('{V1}', 18, 'basic', '%1', 'manual');");

// Sixty days of roubles per US dollar from 1 March 2010, rising by 0.1 a day: with the
// three days of January the list's points 3 to 62.
const QString SixtyDays = QStringLiteral(
    "INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate, Source) "
    "SELECT CONCAT('{', UPPER(UUID()), '}'), 643, 840, 29 + seq / 10, 1, '2010-03-01' + INTERVAL seq DAY, 'manual' "
    "FROM seq_0_to_59");

} // namespace

// One window and one store serve every test: initTestCase builds them once, and init resets the
// store and writes the same history again before each test, so no test sees another's rows, zoom
// or hidden chart.
class HistoryChartTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;
    // Holds the exported files; the directory and whatever is saved into it go when the test
    // object is destroyed.
    QTemporaryDir files;

    TMainFrm &window() { return fixture->window(); }
    Tdm &dm() { return fixture->dm(); }
    // Looked up by object name on each call, so it returns the chart the window holds at that
    // moment.
    HistoryChart &chart() { return *window().findChild<HistoryChart *>(QStringLiteral("HistoryChart")); }
    QAction &action(const char *name) { return *window().findChild<QAction *>(QLatin1String(name)); }
    Query &rates() { return *dm().mqryExchangeRate; }

    // The points drawn, as "day=value", days ascending.
    QStringList drawn()
    {
        // Each x is turned back into its day through the day axis, and each y is printed with up
        // to ten significant digits, so 301 roubles per 10 dollars reads "30.1" and not a long
        // binary fraction.
        QStringList points;
        for (const QPointF &point : chart().series().points)
            points << chart().dayAxis().day(point.x()).toString(Qt::ISODate) + u'=' + QString::number(point.y(), 'g', 10);
        return points;
    }

    // The kind is chosen first, then the country by the store's id kept as the item's data, then
    // the currency. findData gives -1 for an id not listed, and setCurrentIndex(-1) leaves no
    // country chosen.
    void choose(const char *radio, const QString &country, int currency)
    {
        window().findChild<QRadioButton *>(QLatin1String(radio))->setChecked(true);
        QComboBox *countries = window().cxImageComboBox1;
        countries->setCurrentIndex(countries->findData(fixture->store().idOf(country)));
        window().setSelectedCurrency(currency);
    }

    // Waits until the chart's layout has placed its plot area (layouts run from the event loop).
    void waitForPlotArea()
    {
        // QTRY_VERIFY keeps running the event loop until both sizes pass or its timeout ends. The
        // bounds fit the 1000 by 760 window set in initTestCase, and the positions tests compute
        // from points only mean something once the plot area is placed.
        QTRY_VERIFY(chart().chart()->plotArea().width() > 300 && chart().chart()->plotArea().height() > 150);
    }

    void showSixtyDays()
    {
        // The script's write makes the chart reload: three January days plus sixty from March give
        // 63 points, checked before any position is read.
        dm().ExecuteScript(SixtyDays);
        QCOMPARE(chart().series().points.size(), 63);
        waitForPlotArea();
    }

    // Saves through the chart's menu, the file dialog answered with this file (or cancelled).
    void saveThroughMenu(const char *command, const QString &fileName, bool accept = true)
    {
        // The handler must be set before the action fires, since the file dialog is modal; it
        // picks the file and answers Accepted or Rejected as asked.
        bool asked = false;
        ModalDialog::setNextHandler([&](QDialog &dialog) {
            asked = true;
            as<QFileDialog>(dialog).selectFile(fileName);
            return accept ? QDialog::Accepted : QDialog::Rejected;
        });
        action(command).trigger();
        // Fails when the command saved or gave up without showing a dialog through ModalDialog.
        QVERIFY(asked);
    }

private slots:
    void initTestCase()
    {
        // The window is made large enough for waitForPlotArea's bounds, and the chart is switched
        // on so the first test starts with it visible.
        fixture = std::make_unique<WindowFixture>();
        window().resize(1000, 760);
        action("ChartShown").setChecked(true);
        QVERIFY(chart().isVisible());
    }

    void init()
    {
        // The reset empties the store, so the history is written again each time; %1 takes
        // Russia's id and %2 Germany's, matching the placeholders in History.
        fixture->reset();
        dm().ExecuteScript(History.arg(fixture->store().idOf(QStringLiteral("Russia")),
                                       fixture->store().idOf(QStringLiteral("Germany"))));
        // Rates, Russia and the US dollar: the January roubles-per-dollar rows are the list drawn
        // unless a test chooses otherwise.
        choose("cxRadioButton1", QStringLiteral("Russia"), 840);
        // Tests that hide the chart or zoom it would otherwise leave it so for the next one.
        action("ChartShown").setChecked(true);
        chart().resetZoom();
    }

    void followsTheKindCountryAndCurrency_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("currency");
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QString>("title");

        // 301 roubles quoted for 10 dollars is drawn per unit of the nominal, 301 / 10 = 30.1. The
        // titles are Russian, the window's language at start.
        QTest::newRow("roubles per dollar, per unit of the nominal")
            << "cxRadioButton1" << "Russia" << 840
            << QStringList{"2010-01-11=30.5", "2010-01-12=30.1", "2010-01-13=30.2"} << "Курс валюты, USD/RUB";
        QTest::newRow("roubles per euro") << "cxRadioButton1" << "Russia" << 978 << QStringList{"2010-01-12=43.25"}
                                          << "Курс валюты, EUR/RUB";
        QTest::newRow("euros per dollar") << "cxRadioButton1" << "Germany" << 840 << QStringList{"2010-01-12=0.75"}
                                          << "Курс валюты, USD/EUR";
        // No rate of this pair is stored, so nothing is drawn though the title still names the
        // pair.
        QTest::newRow("a pair without rates") << "cxRadioButton1" << "United States" << 978 << QStringList()
                                              << "Курс валюты, EUR/USD";
        // The list holds 8.75 first and 11.5 second, yet the points run by day, so 11.5 of June
        // 2009 comes first.
        QTest::newRow("refinancing rate, listed latest first")
            << "cxRadioButton3" << "Russia" << 840 << QStringList{"2009-06-01=11.5", "2010-01-01=8.75"}
            << "Ставка рефинансирования";
        QTest::newRow("inflation index") << "cxRadioButton4" << "Germany" << 840 << QStringList{"2009-12-31=101.2"}
                                         << "Индекс инфляции";
        // The monthly value is drawn, not the hourly one stored beside it.
        QTest::newRow("minimum wage per month")
            << "cxRadioButton2" << "Russia" << 840 << QStringList{"2009-01-01=4330", "2010-01-01=4330", "2011-06-01=4611"}
            << "МРОТ";
        // VAT and the country list have no day field, so only the title changes.
        QTest::newRow("VAT has no days") << "cxRadioButton5" << "Russia" << 840 << QStringList() << "НДС";
        QTest::newRow("the country list has no days") << "cxRadioButton6" << "Russia" << 840 << QStringList()
                                                      << "Страна";
    }

    void followsTheKindCountryAndCurrency()
    {
        QFETCH(QString, radio);
        QFETCH(QString, country);
        QFETCH(int, currency);
        QFETCH(QStringList, points);
        QFETCH(QString, title);

        choose(qPrintable(radio), country, currency);
        QCOMPARE(drawn(), points);
        QCOMPARE(chart().chart()->title(), title);
        // Every point stands for its row of the grid's list.
        for (size_t point = 0; point < chart().series().rowOfPoint.size(); ++point)
            QCOMPARE(chart().series().pointOfRow[size_t(chart().series().rowOfPoint[point])], int(point));
    }

    void reloadsOnAWriteToTheShownListOnly_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<int>("points");

        // A new roubles-per-dollar day adds a fourth point; writes to another pair or another list
        // leave three and send no rebuilt signal.
        QTest::newRow("a rate of the shown pair") << "rate 643 840" << true << 4;
        QTest::newRow("a rate of another pair") << "rate 643 978" << false << 3;
        QTest::newRow("the refinancing rate of the country") << "refinancing" << false << 3;
        // Free SQL counts as a write to any table, so the chart reloads even though here it only
        // adds to the shown pair.
        QTest::newRow("free SQL may have written anything") << "sql" << true << 4;
    }

    void reloadsOnAWriteToTheShownListOnly()
    {
        QFETCH(QString, write);
        QFETCH(bool, reloads);
        QFETCH(int, points);

        QSignalSpy rebuilt(&chart(), &HistoryChart::rebuilt);
        const QDate day(2010, 1, 14);
        // section(u' ', 2) takes the third word, the target currency: "rate 643 978" writes a
        // rouble-per-euro rate, which is not drawn while the dollar is shown.
        if (write.startsWith(QLatin1String("rate"))) {
            dm().ExchangeRateAdd(643, write.section(u' ', 2).toInt(), Currency::fromDouble(30.3), Currency::fromDouble(1),
                                 day, QStringLiteral("manual"));
        } else if (write == QLatin1String("refinancing")) {
            dm().FederalFundsRateAdd(Currency::fromDouble(9), day, QStringLiteral("manual"));
        } else {
            dm().ExecuteScript(QStringLiteral("INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, "
                                              "ToNumberUnits, DayDate, Source) VALUES ('{S1}', 643, 840, 30.3, 1, "
                                              "'2010-01-14', 'manual')"));
        }
        // Once: a reopen closes the list first, which is not drawn on its own.
        QCOMPARE(rebuilt.size(), reloads ? 1 : 0);
        QCOMPARE(chart().series().points.size(), points);
    }

    // While the chart is hidden, neither the new rate nor switching to the euro and back to the
    // dollar may rebuild it; showing it rebuilds exactly once and draws 14 January, written while
    // it was hidden.
    void aHiddenChartDrawsWhenShown()
    {
        action("ChartShown").setChecked(false);
        QVERIFY(!chart().isVisible());
        QSignalSpy rebuilt(&chart(), &HistoryChart::rebuilt);
        dm().ExchangeRateAdd(643, 840, Currency::fromDouble(30.3), Currency::fromDouble(1), QDate(2010, 1, 14),
                             QStringLiteral("manual"));
        choose("cxRadioButton1", QStringLiteral("Russia"), 978);
        choose("cxRadioButton1", QStringLiteral("Russia"), 840);
        QCOMPARE(rebuilt.size(), 0);

        action("ChartShown").setChecked(true);
        QCOMPARE(rebuilt.size(), 1);
        QCOMPARE(drawn().last(), QStringLiteral("2010-01-14=30.3"));
    }

    void zoomsToABandOfDaysAndBack()
    {
        // Point 3 is 1 March, the first of the sixty, so point 13 is 11 March and point 23 is 21
        // March; dragging between them zooms to those days.
        showSixtyDays();
        const HistorySeries &series = chart().series();
        const QPoint from = chart().viewportPosition(13);
        const QPoint to = chart().viewportPosition(23);
        QTest::mousePress(chart().viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(chart().viewport(), to);
        QTest::mouseRelease(chart().viewport(), Qt::LeftButton, {}, to);

        QVERIFY(chart().isZoomed());
        QCOMPARE(chart().firstShownDay(), QDate(2010, 3, 11));
        QCOMPARE(chart().lastShownDay(), QDate(2010, 3, 21));
        // The value axis fits the shown days' values (30.0 to 31.0), not all sixty.
        auto *values = qobject_cast<QValueAxis *>(chart().chart()->axes(Qt::Vertical).constFirst());
        QVERIFY2(values->min() >= 29.5 && values->max() <= 31.5, qPrintable(QStringLiteral("%1..%2").arg(values->min()).arg(values->max())));
        // Zooming only narrows the days shown; the series keeps all 63 points.
        QCOMPARE(series.points.size(), 63);

        QVERIFY(action("ChartResetZoom").isEnabled());
        action("ChartResetZoom").trigger();
        QVERIFY(!chart().isZoomed());
        // The full span runs from 11 January to 29 April, which is 1 March plus 59 days, the last
        // of the sixty.
        QCOMPARE(chart().firstShownDay(), QDate(2010, 1, 11));
        QCOMPARE(chart().lastShownDay(), QDate(2010, 4, 29));
        // The reset command is enabled only while the chart is zoomed.
        QVERIFY(!action("ChartResetZoom").isEnabled());
    }

    void theWheelZoomsAroundTheCursor()
    {
        showSixtyDays();
        const QPoint at = chart().viewportPosition(33);
        // Three notches of 120 each, turned forward, with the cursor on point 33, which is 31
        // March.
        QWheelEvent wheel(at, chart().viewport()->mapToGlobal(at), QPoint(), QPoint(0, 3 * 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart().viewport(), &wheel);

        QVERIFY(chart().isZoomed());
        // Three notches show about half of the 109 days (0.8 cubed).
        const int shown = chart().firstShownDay().daysTo(chart().lastShownDay()) + 1;
        // 0.8 cubed is 0.512, and 109 days times 0.512 is about 56; the bounds allow for the span
        // being rounded to whole days.
        QVERIFY2(shown >= 52 && shown <= 60, qPrintable(QString::number(shown)));
        // The day under the cursor stays there.
        QVERIFY(std::abs(chart().viewportPosition(33).x() - at.x()) <= 1);

        // Six notches back widen by 1 / 0.8^6, about 3.8 times, more than the whole list, and the
        // chart ends unzoomed.
        QWheelEvent back(at, chart().viewport()->mapToGlobal(at), QPoint(), QPoint(0, -6 * 120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart().viewport(), &back);
        QVERIFY(!chart().isZoomed());
    }

    void pansWithinTheListsDays()
    {
        showSixtyDays();
        // Ten days, 11 to 20 March; every pan below keeps that width.
        chart().zoomToDays(QDate(2010, 3, 11), QDate(2010, 3, 20));
        // The Right key moves the shown days on by one.
        QTest::keyClick(chart().viewport(), Qt::Key_Right);
        QCOMPARE(chart().firstShownDay(), QDate(2010, 3, 12));
        QCOMPARE(chart().lastShownDay(), QDate(2010, 3, 21));

        // Dragging with Ctrl held moves the days the other way: the plot follows the mouse.
        const QPoint at = chart().viewportPosition(23);
        const QPoint left = chart().viewportPosition(18);
        // From 21 March to 16 March is five days' width to the left, so the shown days move five
        // days later: 12 March becomes 17 March.
        QTest::mousePress(chart().viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QTest::mouseMove(chart().viewport(), left);
        QTest::mouseRelease(chart().viewport(), Qt::LeftButton, Qt::ControlModifier, left);
        QCOMPARE(chart().firstShownDay(), QDate(2010, 3, 17));

        // Panning stops at the list's first day and keeps the ten-day width, giving 11 to 20
        // January.
        chart().panBy(-1000);
        QCOMPARE(chart().firstShownDay(), QDate(2010, 1, 11));
        QCOMPARE(chart().lastShownDay(), QDate(2010, 1, 20));
        chart().panBy(1000);
        QCOMPARE(chart().lastShownDay(), QDate(2010, 4, 29));
        // Home leaves the zoom like the reset command.
        QTest::keyClick(chart().viewport(), Qt::Key_Home);
        QVERIFY(!chart().isZoomed());
    }

    void aClickFocusesTheNearestRecord_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("point");
        QTest::addColumn<QString>("day");

        QTest::newRow("first rate") << "cxRadioButton1" << 0 << "2010-01-11";
        QTest::newRow("last rate") << "cxRadioButton1" << 2 << "2010-01-13";
        // The refinancing list is newest first, so point 0 is its last row and point 1 its first;
        // the click must map points to rows through rowOfPoint, not by position.
        QTest::newRow("earlier refinancing rate, last in the list") << "cxRadioButton3" << 0 << "2009-06-01";
        QTest::newRow("later refinancing rate, first in the list") << "cxRadioButton3" << 1 << "2010-01-01";
    }

    void aClickFocusesTheNearestRecord()
    {
        QFETCH(QString, radio);
        QFETCH(int, point);
        QFETCH(QString, day);

        choose(qPrintable(radio), QStringLiteral("Russia"), 840);
        waitForPlotArea();
        Query *list = chart().list();
        const int row = chart().series().rowOfPoint[size_t(point)];
        // The record is moved off the target row first, so a passing check shows that the click
        // moved it.
        list->setRecNo(row == 0 ? 1 : 0);
        // A little beside the point, towards the middle of the plot: the nearest record is taken.
        const QPoint at = chart().viewportPosition(point);
        // Three pixels towards the middle keep the click inside the plot while it misses the exact
        // point.
        const QPoint beside = at + QPoint(at.x() < chart().viewport()->width() / 2 ? 3 : -3, 0);
        QTest::mouseClick(chart().viewport(), Qt::LeftButton, {}, beside);

        QCOMPARE(list->RecNo(), row);
        QCOMPARE(list->FieldByName(QStringLiteral("DayDate")).AsDate().toString(Qt::ISODate), day);
        QCOMPARE(chart().markedRow(), row);
        // Exchange rates show in the second grid view and the refinancing rate in the fourth; that
        // grid's current row must follow the clicked record.
        auto *grid = window().findChild<QTableView *>(
            window().activeKind() == TMainFrm::Kind::ExchangeRates ? "cxGrid1DBTableView2" : "cxGrid1DBTableView4");
        QCOMPARE(grid->currentIndex().row(), row);
    }

    void theGridsFocusIsMarked()
    {
        QTableView *grid = window().cxGrid1DBTableView2;
        // The rows are visited out of order so each step is a real change of focus.
        for (int row : {0, 2, 1}) {
            grid->setCurrentIndex(grid->model()->index(row, 0));
            QCOMPARE(chart().markedRow(), row);
            // The chart's second series holds the mark; its single point must equal the point of
            // the focused row.
            const QPointF mark = qobject_cast<QXYSeries *>(chart().chart()->series().at(1))->at(0);
            QCOMPARE(mark, chart().series().points.at(chart().series().pointOfRow[size_t(row)]));
        }
    }

    void thePointUnderTheCursorShowsItsDayAndValue()
    {
        waitForPlotArea();
        // Point 1 is 12 January at 30.1; the cursor sits two pixels right and thirty above it, and
        // that point is still reported.
        QTest::mouseMove(chart().viewport(), chart().viewportPosition(1) + QPoint(2, -30));
        // The user's formats: ru_RU days and decimal comma.
        QCOMPARE(chart().pointText(), QStringLiteral("12.01.2010  30,1"));
        // Near the corner, off every point, the text is empty.
        QTest::mouseMove(chart().viewport(), QPoint(1, 1));
        QCOMPARE(chart().pointText(), QString());
    }

    // The title and the commands' texts change with the language both ways, so a switch back to
    // Russian restores them too.
    void followsTheLanguage()
    {
        auto *languages = window().cxBarEditItem1;
        languages->setCurrentIndex(languages->findData(QStringLiteral("English")));
        QCOMPARE(chart().chart()->title(), QStringLiteral("Exchange rate, USD/RUB"));
        QCOMPARE(action("ChartSavePng").text(), QStringLiteral("Save as PNG..."));
        QCOMPARE(MenuMnemonics::plain(action("ChartShown").text()), QStringLiteral("History chart"));
        QCOMPARE(MenuMnemonics::plain(window().findChild<QMenu *>(QStringLiteral("ViewMenu"))->title()), QStringLiteral("View"));
        languages->setCurrentIndex(languages->findData(QStringLiteral("Russian")));
        QCOMPARE(chart().chart()->title(), QStringLiteral("Курс валюты, USD/RUB"));
        QCOMPARE(action("ChartSaveSvg").text(), QStringLiteral("Сохранить как SVG..."));
    }

    void savesValidFiles_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("PNG") << "ChartSavePng" << "chart.png";
        QTest::newRow("SVG") << "ChartSaveSvg" << "chart.svg";
        // A name without a suffix is saved with ".png" added, as the written path computed below
        // expects.
        QTest::newRow("PNG, the suffix added") << "ChartSavePng" << "rates";
    }

    void savesValidFiles()
    {
        QFETCH(QString, command);
        QFETCH(QString, fileName);
        waitForPlotArea();
        const QString path = files.filePath(fileName);
        // For "rates" this gives rates.png in the temporary directory; names with a suffix are
        // kept as given.
        const QString written = QFileInfo(fileName).suffix().isEmpty() ? path + QStringLiteral(".png") : path;
        // A file left by an earlier row is removed, so its existence afterwards proves this save
        // wrote it.
        QFile::remove(written);

        saveThroughMenu(qPrintable(command), path);
        QVERIFY2(QFileInfo::exists(written), qPrintable(written));
        if (written.endsWith(QLatin1String(".svg"))) {
            QSvgRenderer svg(written);
            QVERIFY(svg.isValid());
            // The SVG's view box matches the viewport size, and its title element carries the
            // chart's title in the current language.
            QCOMPARE(svg.viewBox().size(), chart().viewport()->size());
            QFile text(written);
            QVERIFY(text.open(QIODevice::ReadOnly));
            QVERIFY(text.readAll().contains("<title>Курс валюты, USD/RUB</title>"));
        } else {
            QImage image;
            QVERIFY(image.load(written, "PNG"));
            // The PNG is rendered at the device pixel ratio, so its pixel size is the viewport's
            // times that ratio.
            QCOMPARE(image.size(), chart().viewport()->size() * chart().devicePixelRatio());
            // Drawn, not blank: the line's colour is in it.
            const QColor line = qobject_cast<QXYSeries *>(chart().chart()->series().at(0))->color();
            bool found = false;
            // Stops at the first pixel of exactly the line's colour; one such pixel is enough to
            // show the line was drawn.
            for (int y = 0; y < image.height() && !found; ++y)
                for (int x = 0; x < image.width() && !found; ++x)
                    found = image.pixelColor(x, y) == line;
            QVERIFY(found);
        }
    }

    void aCancelledSaveWritesNothing()
    {
        const QString path = files.filePath(QStringLiteral("cancelled.png"));
        // The dialog is answered Rejected, and the file must not exist afterwards.
        saveThroughMenu("ChartSavePng", path, false);
        QVERIFY(!QFileInfo::exists(path));
    }

    void aFailedSaveNamesTheFile_data()
    {
        QTest::addColumn<bool>("svg");
        QTest::newRow("PNG") << false;
        QTest::newRow("SVG") << true;
    }

    void aFailedSaveNamesTheFile()
    {
        QFETCH(bool, svg);
        // Below a file: no folder can be made there, not even by root.
        QFile plain(files.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString path = plain.fileName() + (svg ? QStringLiteral("/chart.svg") : QStringLiteral("/chart.png"));
        // Each format must throw, with the full path and then a colon at the start of the message;
        // returning normally fails the row.
        try {
            svg ? chart().saveSvg(path) : chart().savePng(path);
            QFAIL("saved below a file");
        } catch (const TessaranError &error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("The chart could not be saved to ") + path + u':'),
                     qPrintable(error.message()));
        }
    }

    void theLayoutIsRememberedAtClose()
    {
        // With the chart beside the grid the pane's splitter is horizontal.
        action("ChartBelow").setChecked(false);
        auto *pane = window().findChild<ChartPane *>(QStringLiteral("ChartSplitter"));
        QCOMPARE(pane->orientation(), Qt::Horizontal);
        // 600 to the grid and 300 to the chart; share is then read back from the pane's layout as
        // the value to be kept.
        pane->setSizes({600, 300});
        const qint32 share = pane->layout().share;
        // Hidden and shown again, or moved, the chart keeps the part the user gave it.
        action("ChartShown").setChecked(false);
        action("ChartShown").setChecked(true);
        // A tolerance of 3 allows for the splitter's rounding when the chart is shown again.
        QVERIFY2(qAbs(pane->layout().share - share) <= 3, qPrintable(QString::number(pane->layout().share)));
        QVERIFY(window().close());

        // Closing stores the layout; reading it back must give the shown, side-by-side state and
        // the same share as the pane.
        const ChartLayout stored = LoadChartLayout();
        QVERIFY(stored.shown);
        QVERIFY(!stored.below);
        QCOMPARE(stored.share, pane->layout().share);
        QVERIFY2(stored.share > 250 && stored.share < 420, qPrintable(QString::number(stored.share)));

        // The next window opens as this one closed.
        TMainFrm next;
        // A second window built from the stored layout starts with the chart shown, beside the
        // grid, and a horizontal splitter.
        QVERIFY(next.findChild<QAction *>(QStringLiteral("ChartShown"))->isChecked());
        QVERIFY(!next.findChild<QAction *>(QStringLiteral("ChartBelow"))->isChecked());
        QCOMPARE(next.findChild<QSplitter *>(QStringLiteral("ChartSplitter"))->orientation(), Qt::Horizontal);
        // The fixture's window was hidden by close and is shown again.
        window().show();
    }
};

// QTEST_MAIN creates the application and runs the private slots in order, with init before each.
QTEST_MAIN(HistoryChartTest)
#include "tst_HistoryChart.moc"
