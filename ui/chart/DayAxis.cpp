#include "ui/chart/DayAxis.h"

#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdlib>

namespace {

const qint64 EpochDay = QDate(1970, 1, 1).toJulianDay();
// Offsets further apart than this within a month are no summer-time change.
constexpr int JumpSeconds = 6 * 3600;

int offsetAtNoon(const QDate &day)
{
    return QDateTime(day, QTime(12, 0)).offsetFromUtc();
}

} // namespace

int DayAxis::offset(const QDate &day) const
{
    const int month = day.year() * 12 + day.month();
    auto known = m_monthOffsets.constFind(month);
    if (known == m_monthOffsets.cend()) {
        const QDate first(day.year(), day.month(), 1);
        const int start = offsetAtNoon(first);
        const bool jumps = std::abs(offsetAtNoon(first.addMonths(1)) - start) > JumpSeconds;
        known = m_monthOffsets.insert(month, jumps ? std::nullopt : std::optional<int>(start));
    }
    if (known->has_value())
        return **known;
    auto daily = m_dayOffsets.constFind(day.toJulianDay());
    if (daily == m_dayOffsets.cend())
        daily = m_dayOffsets.insert(day.toJulianDay(), offsetAtNoon(day));
    return *daily;
}

double DayAxis::x(const QDate &day) const
{
    return double(day.toJulianDay() - EpochDay) * MsPerDay + MsPerDay / 2 - offset(day) * 1000.0;
}

QDate DayAxis::day(double x) const
{
    // The day of the position read as UTC is at most one day off: offsets stay within 14 hours.
    const QDate guess = QDate::fromJulianDay(EpochDay + qint64(std::floor(x / MsPerDay)));
    QDate nearest = guess;
    for (const QDate &candidate : {guess.addDays(-1), guess.addDays(1)})
        if (std::abs(this->x(candidate) - x) < std::abs(this->x(nearest) - x))
            nearest = candidate;
    return nearest;
}
