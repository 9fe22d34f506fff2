// The line the chart draws through a list's points: thinned to the plot's width, it
// keeps every column's lowest and highest value and runs to the plot's edges.
#include "ui/chart/HistorySeries.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// A day's point every day from day 0: a slow wave with a spike every 97th day.
HistorySeries wave(int days)
{
    HistorySeries series;
    for (int day = 0; day < days; ++day)
        series.points.append(QPointF(day * DayAxis::MsPerDay, 50 + 20 * std::sin(day / 40.0) + (day % 97 == 0 ? 30 : 0)));
    return series;
}

} // namespace

class HistorySeriesTest : public QObject
{
    Q_OBJECT

private slots:
    void theDrawnLineKeepsEachColumnsExtremes_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("firstShown");
        QTest::addColumn<int>("lastShown");
        QTest::addColumn<int>("columns");

        QTest::newRow("fewer points than columns: all of them") << 730 << 0 << 729 << 900;
        QTest::newRow("twenty years on 400 columns") << 7300 << 0 << 7299 << 400;
        QTest::newRow("a zoomed range inside the list") << 7300 << 1000 << 3000 << 300;
        QTest::newRow("one column") << 7300 << 10 << 500 << 1;
    }

    void theDrawnLineKeepsEachColumnsExtremes()
    {
        QFETCH(int, days);
        QFETCH(int, firstShown);
        QFETCH(int, lastShown);
        QFETCH(int, columns);

        const HistorySeries series = wave(days);
        const double from = (firstShown - 0.5) * DayAxis::MsPerDay;
        const double to = (lastShown + 0.5) * DayAxis::MsPerDay;
        const QList<QPointF> line = series.drawn(from, to, columns);

        // Days ascending, at most two points a column and the neighbours beyond the edges.
        QVERIFY(std::is_sorted(line.cbegin(), line.cend(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); }));
        QVERIFY2(line.size() <= 2 * columns + 4, qPrintable(QString::number(line.size())));
        QCOMPARE(line.constFirst(), series.points.at(std::max(firstShown - 1, 0)));
        QCOMPARE(line.constLast(), series.points.at(std::min(lastShown + 1, days - 1)));

        // Every column's lowest and highest point is on the line.
        const double width = (to - from) / columns;
        for (int column = 0; column < columns; ++column) {
            const auto [first, end] = series.between(from + column * width, from + (column + 1) * width - 1);
            if (first >= end)
                continue;
            const auto [low, high] = std::minmax_element(series.points.cbegin() + first, series.points.cbegin() + end,
                                                         [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
            QVERIFY2(line.contains(*low) && line.contains(*high), qPrintable(QString::number(column)));
        }
    }

    void nearestPoint_data()
    {
        QTest::addColumn<double>("day");
        QTest::addColumn<int>("point");
        QTest::newRow("before the first") << -5.0 << 0;
        QTest::newRow("after the last: the first record of the last day") << 50.0 << 3;
        QTest::newRow("nearer the earlier") << 2.4 << 1;
        QTest::newRow("nearer the later") << 2.6 << 2;
        QTest::newRow("half way: the earlier") << 2.5 << 1;
        QTest::newRow("two records of one day: the first of them") << 9.9 << 3;
    }

    void nearestPoint()
    {
        QFETCH(double, day);
        QFETCH(int, point);
        HistorySeries series;
        for (double at : {0.0, 2.0, 3.0, 10.0, 10.0})
            series.points.append(QPointF(at * DayAxis::MsPerDay, at));
        QCOMPARE(series.nearest(day * DayAxis::MsPerDay), point);
    }
};

QTEST_GUILESS_MAIN(HistorySeriesTest)
#include "tst_HistorySeries.moc"
