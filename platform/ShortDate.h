#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The user's short date format for answer strings and field texts. A two-digit year
// is widened to four digits so that no text names a day ambiguously.
QString ShortDateFormat(const QLocale &locale = QLocale());
QString ShortDateText(const QDate &date, const QLocale &locale = QLocale());
