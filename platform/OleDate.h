#pragma once

#include <QDate>
#include <QDateTime>

// Day serials of the OLE date system: days since 30 December 1899, the fraction
// being the time of day. Before the epoch the sign applies to the day only
// (-1.25 is 29 December 1899, 06:00), as in the OLE convention.
namespace OleDate {

QDate epoch();
double fromDate(const QDate &date);
double fromDateTime(const QDateTime &dateTime);
// Throw for a serial outside the OLE range (years 100 to 9999) or not a number.
QDate toDate(double serial);
QDateTime toDateTime(double serial);

} // namespace OleDate
