#include "ui/dialogs/CurrencyEdit.h"

namespace {

// Large enough for any amount of the program, small enough for a double to hold
// every ten-thousandth exactly.
constexpr double Limit = 99999999999.9999;
// What the spin box itself takes: far beyond the limit, so that it keeps a number
// typed beyond it instead of reverting to the last one within.
constexpr double Typed = 1e30;
constexpr int Decimals = 4;
constexpr int ShownDecimals = 2;

} // namespace

CurrencyEdit::CurrencyEdit(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setDecimals(Decimals);
    setRange(-Typed, Typed);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setGroupSeparatorShown(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

Currency CurrencyEdit::limit()
{
    return Currency::fromDouble(Limit);
}

bool CurrencyEdit::holdsAmount() const
{
    return hasAcceptableInput() && qAbs(value()) <= Limit;
}

Currency CurrencyEdit::amount() const
{
    return Currency::fromDouble(value());
}

void CurrencyEdit::setAmount(Currency amount)
{
    setValue(amount.toDouble());
}

QString CurrencyEdit::textFromValue(double value) const
{
    QLocale grouped = locale();
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = grouped.toString(value, 'f', Decimals);
    const QString point = grouped.decimalPoint();
    const qsizetype kept = text.indexOf(point) + point.size() + ShownDecimals;
    while (text.size() > kept && text.endsWith(grouped.zeroDigit()))
        text.chop(1);
    return text;
}

QString CurrencyEdit::withoutGroups(const QString &text) const
{
    QString plain = text.trimmed();
    plain.remove(locale().groupSeparator());
    // Typed blanks stand for the locale's non-breaking group separator.
    plain.remove(QLatin1Char(' '));
    plain.remove(QChar(0x00A0));
    plain.remove(QChar(0x202F));
    return plain;
}

double CurrencyEdit::valueFromText(const QString &text) const
{
    return locale().toDouble(withoutGroups(text));
}

QValidator::State CurrencyEdit::validate(QString &text, int &) const
{
    const QString plain = withoutGroups(text);
    const QLocale here = locale();
    if (plain.isEmpty() || plain == here.negativeSign() || plain == here.decimalPoint()
        || plain == here.negativeSign() + here.decimalPoint())
        return QValidator::Intermediate;
    bool ok = false;
    // "12," is on its way to "12,5".
    if (plain.endsWith(here.decimalPoint())) {
        here.toDouble(plain.chopped(here.decimalPoint().size()), &ok);
        return ok ? QValidator::Intermediate : QValidator::Invalid;
    }
    const double value = here.toDouble(plain, &ok);
    if (!ok)
        return QValidator::Invalid;
    const qsizetype point = plain.indexOf(here.decimalPoint());
    if (point >= 0 && plain.size() - point - here.decimalPoint().size() > Decimals)
        return QValidator::Invalid;
    if (value < minimum() || value > maximum())
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}
