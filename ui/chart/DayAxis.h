#pragma once

#include <QDate>
#include <QHash>

#include <optional>

// Where a day lies on the chart's time axis, in milliseconds since 1970 as the axis
// counts them: the day's local noon, so that the axis, which labels positions in local
// time, labels it with that very day. Converting a day to local time costs microseconds,
// too much for thousands of days; the offset from UTC is therefore looked up once per
// month, and a month is taken day by day only when its offset jumps by hours (a zone that
// moved across the date line). A summer-time change moves noon by an hour, not off its day.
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

    // Per month (year * 12 + month): its offset, or none when the month goes day by day.
    mutable QHash<int, std::optional<int>> m_monthOffsets;
    mutable QHash<qint64, int> m_dayOffsets;   // by Julian day, for those months
};
