#include "plugins/BankFormat.h"

namespace BankFormat {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The ASCII digits from `at` on, at least one; `at` is left after them.
QStringView digitsAt(QStringView text, qsizetype &at)
{
    const qsizetype begin = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return text.mid(begin, at - begin);
}

int digitsValue(QStringView digits)
{
    int value = 0;
    for (QChar c : digits)
        value = value * 10 + (c.unicode() - '0');
    return value;
}

} // namespace

// Read by hand: an answer holds thousands of them, and a pattern match costs more than
// the rest of the answer's reading.
std::optional<QDate> day(const QString &text)
{
    if (text.size() != 10 || text[2] != QLatin1Char('.') || text[5] != QLatin1Char('.'))
        return std::nullopt;
    for (qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (!isDigit(text[i]))
            return std::nullopt;
    }
    const QStringView view(text);
    const QDate date(digitsValue(view.mid(6, 4)), digitsValue(view.mid(3, 2)), digitsValue(view.mid(0, 2)));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDate> isoDay(const QString &text)
{
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return std::nullopt;
    for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!isDigit(text[i]))
            return std::nullopt;
    }
    const QStringView view(text);
    const QDate date(digitsValue(view.mid(0, 4)), digitsValue(view.mid(5, 2)), digitsValue(view.mid(8, 2)));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<Currency> number(const QString &text, QChar decimalPoint)
{
    if (decimalPoint != u',' && decimalPoint != u'.')
        return std::nullopt;
    const QStringView view(text);
    qsizetype at = 0;
    QString sign;
    if (at < view.size() && (view[at] == QLatin1Char('+') || view[at] == QLatin1Char('-')))
        sign = view[at++];
    const QStringView integral = digitsAt(view, at);
    if (integral.isEmpty())
        return std::nullopt;
    QStringView fraction;
    if (at < view.size() && view[at] == decimalPoint) {
        fraction = digitsAt(view, ++at);
        if (fraction.isEmpty())
            return std::nullopt;
    }
    int exponent = 0;
    if (at < view.size() && (view[at] == QLatin1Char('e') || view[at] == QLatin1Char('E'))) {
        ++at;
        const bool negative = at < view.size() && view[at] == QLatin1Char('-');
        if (at < view.size() && (view[at] == QLatin1Char('+') || negative))
            ++at;
        const QStringView exponentDigits = digitsAt(view, at);
        if (exponentDigits.isEmpty() || exponentDigits.size() > 3)
            return std::nullopt;
        exponent = negative ? -digitsValue(exponentDigits) : digitsValue(exponentDigits);
    }
    if (at != view.size())
        return std::nullopt;
    // The digits with the decimal point moved by the exponent, written out in full so
    // that the rounding sees the exact decimal value.
    QString digits = integral.toString();
    digits.append(fraction);
    int point = int(integral.size()) + exponent;
    if (point <= 0) {
        digits.prepend(QString(1 - point, QLatin1Char('0')));
        point = 1;
    } else if (point > digits.size()) {
        digits.append(QString(point - digits.size(), QLatin1Char('0')));
    }
    qsizetype leadingZeros = 0;
    while (leadingZeros + 1 < point && digits[leadingZeros] == QLatin1Char('0'))
        ++leadingZeros;
    bool ok = false;
    QString decimal = sign;
    decimal.append(QStringView(digits).mid(leadingZeros, point - leadingZeros));
    decimal.append(QLatin1Char('.'));
    decimal.append(QStringView(digits).mid(point));
    const Currency value = Currency::fromDecimalText(decimal, &ok);
    return ok ? std::optional<Currency>(value) : std::nullopt;
}

QString requestDay(const QDate &date)
{
    // A format string of QDate is independent of the locale: digits and the "/" as written.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace BankFormat
