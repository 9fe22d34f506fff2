/*
 * Produces the message tails the edit dialogs show when OK is refused. Each check returns an empty
 * text when its value passes.
 */
#include "ui/dialogs/FieldChecks.h"

#include "ui/dialogs/CurrencyEdit.h"
#include "platform/ShortDate.h"

#include <QDate>

namespace FieldChecks {

QDate firstDay()
{
    return QDate(1900, 1, 1);
}

QDate lastDay()
{
    return QDate(2100, 12, 31);
}

QString amountProblem(const CurrencyEdit &edit, Sign sign)
{
    // The range is checked first, so the sign checks below only see amounts the editor holds. With
    // Sign::Any the lower bound in the message is the negated limit; otherwise it is a default
    // Currency.
    if (!edit.holdsAmount()) {
        const Currency limit = CurrencyEdit::limit();
        const QString least = sign == Sign::Any ? QStringLiteral("-") + limit.toShortText(edit.locale())
                                                : Currency().toShortText(edit.locale());
        return QStringLiteral("enter a number from %1 to %2").arg(least, limit.toShortText(edit.locale()));
    }
    const qint64 units = edit.amount().units();
    // Positive refuses zero itself, while NotNegative lets zero through.
    if (sign == Sign::Positive && units <= 0)
        return QStringLiteral("must be greater than zero");
    if (sign == Sign::NotNegative && units < 0)
        return QStringLiteral("must not be negative");
    return QString();
}

QString dayProblem(const QDate &day)
{
    // Both bounds are inclusive, and an invalid date is refused as well.
    if (day.isValid() && day >= firstDay() && day <= lastDay())
        return QString();
    return QStringLiteral("enter a day from %1 to %2").arg(ShortDateText(firstDay()), ShortDateText(lastDay()));
}

QString textProblem(const QString &text, int maxLength, bool required)
{
    // A text of blanks only counts as empty, yet the length check counts the untrimmed text.
    if (required && text.trimmed().isEmpty())
        return QStringLiteral("must not be empty");
    if (maxLength > 0 && text.size() > maxLength)
        return QStringLiteral("is longer than %1 characters").arg(maxLength);
    return QString();
}

} // namespace FieldChecks
