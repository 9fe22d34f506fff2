#include "ui/chart/HistorySeries.h"

#include "store/Query.h"

#include <algorithm>
#include <numeric>

namespace {

QDate dayOf(const QVariant &value)
{
    return value.userType() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

bool xLess(const QPointF &a, const QPointF &b)
{
    return a.x() < b.x();
}

// Sorts the points by day, keeping the list's order among points of one day.
void sortByDay(QList<QPointF> &points, std::vector<int> &rowOfPoint)
{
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
    series.pointOfRow.assign(size_t(rows), -1);
    if (dayColumn < 0 || valueColumn < 0)
        return series;

    series.points.reserve(rows);
    series.rowOfPoint.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const QDate day = dayOf(list.rowValue(row, dayColumn));
        if (!day.isValid())
            continue;
        double value = list.rowValue(row, valueColumn).toDouble();
        if (nominalColumn >= 0) {
            const double nominal = list.rowValue(row, nominalColumn).toDouble();
            if (nominal != 0)
                value /= nominal;
        }
        series.points.append(QPointF(axis.x(day), value));
        series.rowOfPoint.push_back(row);
    }

    // The lists come sorted by day, some latest first; only another order needs a sort.
    if (!std::is_sorted(series.points.cbegin(), series.points.cend(), xLess)) {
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
    if (after == points.cbegin())
        return 0;
    if (after == points.cend())
        return int(points.size()) - 1;
    const auto before = std::prev(after);
    // Of several points on the day before, the first of them.
    const auto first = std::lower_bound(points.cbegin(), points.cend(), *before, xLess);
    return x - before->x() <= after->x() - x ? int(first - points.cbegin()) : int(after - points.cbegin());
}

std::pair<int, int> HistorySeries::between(double from, double to) const
{
    const auto first = std::lower_bound(points.cbegin(), points.cend(), QPointF(from, 0), xLess);
    const auto end = std::upper_bound(first, points.cend(), QPointF(to, 0), xLess);
    return {int(first - points.cbegin()), int(end - points.cbegin())};
}
