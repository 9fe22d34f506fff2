#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <optional>

// The bank's own fixed formats, the same whatever the user's regional settings.
namespace BankFormat {

// A day of an answer, "dd.mm.yyyy".
std::optional<QDate> day(const QString &text);

// A day written as ISO 8601, "yyyy-mm-dd" (the European Central Bank's answers).
std::optional<QDate> isoDay(const QString &text);

// A number of an answer: decimal comma (or the given decimal point), optionally an
// exponent ("61,4704", "100", "7,21103E-05"), to the nearest ten-thousandth with ties to
// even, exactly on the decimal digits. Nothing for any other text or a value beyond the
// amount's range.
std::optional<Currency> number(const QString &text, QChar decimalPoint = u',');

// A day of a request, "dd/mm/yyyy" (the first of March 2010 is 01/03/2010).
QString requestDay(const QDate &date);

} // namespace BankFormat
