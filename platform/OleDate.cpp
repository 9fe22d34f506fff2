/*
 * Converts between Qt dates and OLE day serials counted from the epoch, where the time of day is a
 * fraction whose sign follows the day's.
 */
#include "platform/OleDate.h"

#include "platform/TessaranError.h"

#include <cmath>

namespace OleDate {

namespace {
constexpr qint64 MillisecondsPerDay = 24LL * 60 * 60 * 1000;
}

QDate epoch()
{
    return QDate(1899, 12, 30);
}

double fromDate(const QDate &date)
{
    return double(epoch().daysTo(date));
}

double fromDateTime(const QDateTime &dateTime)
{
    const double day = fromDate(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / MillisecondsPerDay;
    // 29 December 1899 at 06:00 is day -1 with fraction 0.25, giving -1.25 rather than -0.75.
    return day < 0 ? day - fraction : day + fraction;
}

QDate toDate(double serial)
{
    return toDateTime(serial).date();
}

QDateTime toDateTime(double serial)
{
    // The OLE range: 1 January 100 to 31 December 9999.
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0)
        throw TessaranError(QStringLiteral("%1 is not a valid date").arg(serial));
    const double day = std::trunc(serial);
    // fabs undoes the sign given to the fraction, so -1.25 yields day -1 and 21,600,000 ms, which
    // is 06:00.
    qint64 ms = qint64(std::llround(std::fabs(serial - day) * MillisecondsPerDay));
    qint64 days = qint64(day);
    if (ms >= MillisecondsPerDay) { // rounding reached the next midnight
        ms -= MillisecondsPerDay;
        days += serial < 0 ? -1 : 1;
    }
    return QDateTime(epoch().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace OleDate
