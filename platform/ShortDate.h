#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The user's short date format for answer strings and field texts. A two-digit year
// is widened to four digits so that no text names a day ambiguously.
QString ShortDateFormat(const QLocale &locale = QLocale());
QString ShortDateText(const QDate &date, const QLocale &locale = QLocale());

// The year a two-digit year typed by the user means: the nearest one of the hundred
// years up to today's year ("99" typed in 2026 is 1999, "26" is 2026).
int NearestPastYear(int twoDigitYear, int currentYear);
