/*
 * Builds short date formats with four-digit years and works out the century of a two-digit year.
 */
#include "platform/ShortDate.h"

#include <QRegularExpression>

QString ShortDateFormat(const QLocale &locale)
{
    // Asked once for every day a list shows: the last locale's answer is kept.
    thread_local QLocale lastLocale = QLocale::c();
    thread_local QString lastFormat;
    if (lastFormat.isEmpty() || locale != lastLocale) {
        // Matches exactly two y's: dd.MM.yy becomes dd.MM.yyyy, while yyyy is left alone.
        static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
        lastFormat = locale.dateFormat(QLocale::ShortFormat).replace(twoDigitYear, QStringLiteral("yyyy"));
        lastLocale = locale;
    }
    return lastFormat;
}

QString ShortDateText(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, ShortDateFormat(locale));
}

int NearestPastYear(int twoDigitYear, int currentYear)
{
    const int year = currentYear - currentYear % 100 + twoDigitYear;
    // Typed 30 in 2026: 2000 + 30 = 2030 is later than 2026, so the result is 1930.
    return year > currentYear ? year - 100 : year;
}
