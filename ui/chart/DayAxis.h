#pragma once

#include <QDate>
#include <QHash>

#include <optional>

// Where a day lies on the chart's time axis, in milliseconds since 1970 as the axis
// counts them: the day's local noon, so that the axis, which labels positions in local
// time, labels it with that very day. Converting a day to local time costs microseconds,
// too much for thousands of days; the offset from UTC is therefore looked up once per
// year, and a year is taken day by day only when its offset jumps by hours (a zone that
// moved across the date line). Summer time and the usual changes of a zone move noon by
// an hour or two, not off its day.
class DayAxis
{
public:
    static constexpr double MsPerDay = 86400000.0;

    double x(const QDate &day) const;
    // The day nearest to an axis position.
    QDate day(double x) const;

private:
    // The local time's offset from UTC at the day's noon, in seconds.
    int offset(const QDate &day) const;

    // Per year: its offset, or none when the year goes day by day.
    mutable QHash<int, std::optional<int>> m_yearOffsets;
    mutable QHash<qint64, int> m_dayOffsets;   // by Julian day, for those years
    // The year looked up last, as Julian days [first, end), when it has one offset: a
    // list's days come in order, so most lookups end here.
    mutable qint64 m_lastFirst = 0;
    mutable qint64 m_lastEnd = 0;
    mutable int m_lastOffset = 0;
};
