/*
 * Maps days to positions on the chart's time axis and back, caching UTC offsets. offset tries the
 * last single-offset year first, then the per-year table, which it fills by probing noon on 1
 * January, 1 July and the next 1 January. A year whose probes differ by more than six hours is
 * looked up day by day in the per-day table. x places a day at its local noon, and day inverts x
 * by testing the guessed day and its two neighbours.
 */
#include "ui/chart/DayAxis.h"

#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdlib>

namespace {

const qint64 EpochDay = QDate(1970, 1, 1).toJulianDay();
// Offsets further apart than this within a year are no summer-time or zone change.
constexpr int JumpSeconds = 6 * 3600;

int offsetAtNoon(const QDate &day)
{
    return QDateTime(day, QTime(12, 0)).offsetFromUtc();
}

} // namespace

int DayAxis::offset(const QDate &day) const
{
    const qint64 julian = day.toJulianDay();
    if (julian >= m_lastFirst && julian < m_lastEnd)
        return m_lastOffset;
    const int year = day.year();
    auto known = m_yearOffsets.constFind(year);
    if (known == m_yearOffsets.cend()) {
        const int start = offsetAtNoon(QDate(year, 1, 1));
        const int summer = offsetAtNoon(QDate(year, 7, 1));
        const int end = offsetAtNoon(QDate(year + 1, 1, 1));
        // Probes of 3600, 7200 and 3600 seconds are no jump, so the whole year uses 3600 and
        // summer noon is shifted by an hour.
        const bool jumps = std::abs(summer - start) > JumpSeconds || std::abs(end - summer) > JumpSeconds;
        known = m_yearOffsets.insert(year, jumps ? std::nullopt : std::optional<int>(start));
    }
    if (known->has_value()) {
        m_lastFirst = QDate(year, 1, 1).toJulianDay();
        m_lastEnd = QDate(year + 1, 1, 1).toJulianDay();
        m_lastOffset = **known;
        return m_lastOffset;
    }
    auto daily = m_dayOffsets.constFind(julian);
    if (daily == m_dayOffsets.cend())
        daily = m_dayOffsets.insert(julian, offsetAtNoon(day));
    return *daily;
}

double DayAxis::x(const QDate &day) const
{
    // For 2 January 1970 at offset 3600 s: 1 × 86400000 + 43200000 − 3600000 = 126000000.
    return double(day.toJulianDay() - EpochDay) * MsPerDay + MsPerDay / 2 - offset(day) * 1000.0;
}

QDate DayAxis::day(double x) const
{
    // The day of the position read as UTC is at most one day off: offsets stay within 14 hours.
    const QDate guess = QDate::fromJulianDay(EpochDay + qint64(std::floor(x / MsPerDay)));
    QDate nearest = guess;
    // Ties keep the guess.
    for (const QDate &candidate : {guess.addDays(-1), guess.addDays(1)})
        if (std::abs(this->x(candidate) - x) < std::abs(this->x(nearest) - x))
            nearest = candidate;
    return nearest;
}
