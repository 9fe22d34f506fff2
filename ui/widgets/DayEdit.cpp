#include "ui/widgets/DayEdit.h"

#include "platform/ShortDate.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

DayEdit::DayEdit(QWidget *parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    // The earliest day the editor can hold: any two digits typed into the year are then
    // the start of a possible year, so the editor takes them and lets them be widened.
    setMinimumDate(QDate(100, 1, 1));
    showLocaleFormat();
}

void DayEdit::showLocaleFormat()
{
    setDisplayFormat(ShortDateFormat(locale()));
}

void DayEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        showLocaleFormat();
    QDateEdit::changeEvent(event);
}

void DayEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        widenTypedYear();
    QDateEdit::keyPressEvent(event);
}

void DayEdit::focusOutEvent(QFocusEvent *event)
{
    widenTypedYear();
    QDateEdit::focusOutEvent(event);
}

void DayEdit::widenTypedYear()
{
    // The shown format read with a two-digit year; the editor would otherwise take
    // "99" for the year 99 and go back to the day it had.
    QString twoDigits = displayFormat();
    twoDigits.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    const QDate typed = locale().toDate(lineEdit()->text().trimmed(), twoDigits);
    if (!typed.isValid())
        return;
    const QDate day(NearestPastYear(typed.year() % 100, QDate::currentDate().year()), typed.month(), typed.day());
    if (day.isValid())
        setDate(day);
}
