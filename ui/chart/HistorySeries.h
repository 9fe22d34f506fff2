#pragma once

#include "ui/chart/DayAxis.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

class Query;

// Which columns of a dated list are drawn: the day, the value, and the nominal the value
// is divided by (the exchange rate per unit); an empty nominal leaves the value as it is.
struct HistoryColumns
{
    QString day;
    QString value;
    QString nominal;

    bool operator==(const HistoryColumns &other) const;
};

// The points of a dated list, read straight from the list's rows (no copy of the rows),
// in the order of their days, with the row each point came from. Rows without a day are
// left out; a nominal of 0 leaves the value undivided, as the record panel shows it.
struct HistorySeries
{
    QList<QPointF> points;          // x: DayAxis position, y: the value; days ascending
    std::vector<int> rowOfPoint;    // the list row each point came from
    std::vector<int> pointOfRow;    // per list row its point, -1 for a row without a day

    static HistorySeries read(const Query &list, const HistoryColumns &columns, const DayAxis &axis);

    bool isEmpty() const { return points.isEmpty(); }
    // The point nearest to an axis position, -1 when there is none; of points at the same
    // distance, the earlier.
    int nearest(double x) const;
    // The points to draw between two axis positions on a plot of so many columns: of the
    // points falling into one column the lowest and the highest, in the order of their
    // days, and the nearest point beyond each end, so that the line runs to the edges. The
    // line through them looks as the line through all of them does, and costs what the
    // plot's width costs, however many days the list holds.
    QList<QPointF> drawn(double from, double to, int columns) const;
    // The points from the first at or after `from` up to the last at or before `to`, as
    // [first, end); empty when none lies between.
    std::pair<int, int> between(double from, double to) const;
};
