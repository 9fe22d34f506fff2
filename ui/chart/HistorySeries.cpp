/*
 * Turns the rows of a dated list into points in day order, with maps between points and rows both
 * ways. read makes an (axis position, value) point of each row with a valid day and then sorts the
 * points. nearest and between binary-search the points, which holds only because read sorted them.
 * drawn takes between's range and thins it to at most two points a plot column.
 */
#include "ui/chart/HistorySeries.h"

#include "store/Query.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

QDate dayOf(const QVariant &value)
{
    // A value that is not a date gives an invalid date, and read leaves that row out.
    return value.userType() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

// The store's decimals come as the server's text ("-1234.5678"): read here digit by
// digit, as the general conversion costs microseconds a value, more than all else of a
// point. Up to 15 digits are exact in a double and the one division rounds correctly;
// other texts and values take the general way.
double number(const QVariant &value)
{
    if (value.userType() != QMetaType::QString)
        return value.toDouble();
    const QString text = value.toString();
    const QChar *c = text.constData();
    const QChar *const end = c + text.size();
    const bool negative = c != end && *c == u'-';
    if (negative)
        ++c;
    qint64 digits = 0;
    double scale = 1;
    int count = 0;
    bool point = false;
    for (; c != end; ++c) {
        if (*c == u'.' && !point) {
            point = true;
        } else if (c->unicode() >= u'0' && c->unicode() <= u'9' && count < 15) {
            digits = digits * 10 + (c->unicode() - u'0');
            ++count;
            if (point)
                scale *= 10;
        } else {
            return value.toDouble();
        }
    }
    return count == 0 ? value.toDouble() : (negative ? -double(digits) : double(digits)) / scale;
}

bool xLess(const QPointF &a, const QPointF &b)
{
    return a.x() < b.x();
}

// Sorts the points by day, keeping the list's order among points of one day.
void sortByDay(QList<QPointF> &points, std::vector<int> &rowOfPoint)
{
    // Sorts indexes rather than points, so that one order rearranges both lists. The stable sort
    // keeps the list's order among points of one day.
    std::vector<int> order(rowOfPoint.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return points[a].x() < points[b].x(); });
    QList<QPointF> sortedPoints;
    std::vector<int> sortedRows;
    sortedPoints.reserve(points.size());
    sortedRows.reserve(order.size());
    for (int index : order) {
        sortedPoints.append(points[index]);
        sortedRows.push_back(rowOfPoint[size_t(index)]);
    }
    points = std::move(sortedPoints);
    rowOfPoint = std::move(sortedRows);
}

} // namespace

bool HistoryColumns::operator==(const HistoryColumns &other) const
{
    return day == other.day && value == other.value && nominal == other.nominal;
}

HistorySeries HistorySeries::read(const Query &list, const HistoryColumns &columns, const DayAxis &axis)
{
    HistorySeries series;
    const int dayColumn = list.fieldIndex(columns.day);
    const int valueColumn = list.fieldIndex(columns.value);
    const int nominalColumn = columns.nominal.isEmpty() ? -1 : list.fieldIndex(columns.nominal);
    const int rows = list.RecordCount();
    // Sized to all rows before the columns are checked, so even a list without the columns answers
    // -1 for each row.
    series.pointOfRow.assign(size_t(rows), -1);
    if (dayColumn < 0 || valueColumn < 0)
        return series;

    series.points.reserve(rows);
    series.rowOfPoint.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const QDate day = dayOf(list.rowValue(row, dayColumn));
        if (!day.isValid())
            continue;
        double value = number(list.rowValue(row, valueColumn));
        if (nominalColumn >= 0) {
            const double nominal = number(list.rowValue(row, nominalColumn));
            // A value of 45.6 with a nominal of 10 gives 4.56.
            if (nominal != 0)
                value /= nominal;
        }
        series.points.append(QPointF(axis.x(day), value));
        series.rowOfPoint.push_back(row);
    }

    // The lists come sorted by day, some latest first; only another order needs a sort.
    if (!std::is_sorted(series.points.cbegin(), series.points.cend(), xLess)) {
        // A list with the latest day first is put in order by reversing both lists together, so
        // each point keeps its row.
        if (std::is_sorted(series.points.crbegin(), series.points.crend(), xLess)) {
            std::reverse(series.points.begin(), series.points.end());
            std::reverse(series.rowOfPoint.begin(), series.rowOfPoint.end());
        } else {
            sortByDay(series.points, series.rowOfPoint);
        }
    }
    for (size_t point = 0; point < series.rowOfPoint.size(); ++point)
        series.pointOfRow[size_t(series.rowOfPoint[point])] = int(point);
    return series;
}

int HistorySeries::nearest(double x) const
{
    if (points.isEmpty())
        return -1;
    const auto after = std::lower_bound(points.cbegin(), points.cend(), QPointF(x, 0), xLess);
    auto chosen = after;
    // lower_bound gives the first point at or after x. The point before it wins when x is past the
    // end or no farther from it, so with points at 10 and 20, an x of 15 picks 10. The second
    // search then steps back to the first point on the chosen day.
    if (after == points.cend() || (after != points.cbegin() && x - std::prev(after)->x() <= after->x() - x))
        chosen = std::prev(after);
    // Of several points on one day, the first of them.
    return int(std::lower_bound(points.cbegin(), points.cend(), *chosen, xLess) - points.cbegin());
}

std::pair<int, int> HistorySeries::between(double from, double to) const
{
    const auto first = std::lower_bound(points.cbegin(), points.cend(), QPointF(from, 0), xLess);
    // upper_bound starts at first, so end never falls before first, and a `from` past `to` yields
    // an empty range.
    const auto end = std::upper_bound(first, points.cend(), QPointF(to, 0), xLess);
    return {int(first - points.cbegin()), int(end - points.cbegin())};
}

QList<QPointF> HistorySeries::drawn(double from, double to, int columns) const
{
    auto [first, end] = between(from, to);
    first = std::max(first - 1, 0);
    end = std::min(end + 1, int(points.size()));
    // When there are at most two points a column, the points are returned as they are.
    if (end - first <= 2 * columns)
        return points.mid(first, end - first);

    QList<QPointF> line;
    line.reserve(2 * columns + 4);
    const double width = (to - from) / columns;
    // Points of one column are consecutive because the points are in day order. The points beyond
    // the ends fall below column 0 or at `columns` and above, and each forms its own run.
    const auto columnOf = [&](int point) { return std::floor((points[point].x() - from) / width); };
    for (int point = first; point < end;) {
        const double column = columnOf(point);
        int low = point;
        int high = point;
        int next = point + 1;
        for (; next < end && columnOf(next) == column; ++next) {
            if (points[next].y() < points[low].y())
                low = next;
            if (points[next].y() > points[high].y())
                high = next;
        }
        // The lowest and highest points of a run are added in day order, and a flat run gives one
        // point. With 100 columns, 10000 shown points become at most 200, plus the two beyond the
        // ends.
        line.append(points[std::min(low, high)]);
        if (low != high)
            line.append(points[std::max(low, high)]);
        point = next;
    }
    return line;
}
