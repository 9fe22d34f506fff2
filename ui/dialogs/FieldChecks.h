#pragma once

#include <QString>

class CurrencyEdit;
class QDate;

// What is wrong with a typed value, as the tail of a message that names the field
// ("Nominal: must be greater than zero"); an empty text when nothing is.
namespace FieldChecks {

enum class Sign { Any, NotNegative, Positive };

// The days the dialogs take: what a day of the program's lists can sensibly be.
QDate firstDay();
QDate lastDay();

QString amountProblem(const CurrencyEdit &edit, Sign sign);
QString dayProblem(const QDate &day);
// A text for a column of maxLength characters (0: no limit known); required: not empty.
QString textProblem(const QString &text, int maxLength, bool required);

} // namespace FieldChecks
