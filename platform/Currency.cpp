#include "platform/Currency.h"

#include "platform/TessaranError.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

Currency Currency::fromDouble(double value)
{
    const double scaled = value * Scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw TessaranError(QStringLiteral("The value %1 is out of the range of a fixed-point amount").arg(value));
    // The shortest decimal that reads back as this double is the number the user
    // meant (0.00015, not 0.000149999...); ties then go to even on those digits.
    return fromDecimalText(QString::number(value, 'f', QLocale::FloatingPointShortest));
}

Currency Currency::fromDecimalText(const QString &text, bool *ok)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d{0,15})(?:[.,](\\d*))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty())) {
        if (ok) *ok = false;
        return {};
    }
    // Fifteen whole digits can exceed the 64-bit range once scaled: counted unsigned,
    // so the limit can be checked after rounding.
    quint64 units = whole.toULongLong() * Scale + fraction.left(4).leftJustified(4, QLatin1Char('0')).toULongLong();
    // Digits beyond the fourth decimal round half to even, on the exact decimal text.
    const QString rest = fraction.mid(4);
    if (!rest.isEmpty()) {
        const int first = rest.at(0).digitValue();
        const bool aboveHalf = first > 5 || (first == 5 && rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]"))));
        const bool exactHalf = first == 5 && !aboveHalf;
        if (aboveHalf || (exactHalf && units % 2 != 0))
            ++units;
    }
    const bool negative = match.captured(1) == QLatin1String("-");
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (units > limit) {
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    return fromUnits(negative ? qint64(0 - units) : qint64(units));
}

Currency Currency::per(Currency count) const
{
    if (count.m_units == 0)
        return {};
    // Both amounts carry the scale, so the quotient's scale is restored first; 128 bits
    // hold any amount times the scale.
    const __int128 dividend = __int128(m_units) * Scale;
    __int128 quotient = dividend / count.m_units;
    const __int128 remainder = dividend % count.m_units;
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    const __int128 divisor = count.m_units < 0 ? -__int128(count.m_units) : __int128(count.m_units);
    const bool negative = (dividend < 0) != (count.m_units < 0);
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        quotient += negative ? -1 : 1;
    if (quotient > std::numeric_limits<qint64>::max() || quotient < std::numeric_limits<qint64>::min())
        throw TessaranError(QStringLiteral("The rate %1 / %2 is out of the range of a fixed-point amount")
                                .arg(toShortText(QLocale::c()), count.toShortText(QLocale::c())));
    return fromUnits(qint64(quotient));
}

namespace {

QString digits(qint64 units, int decimals, const QLocale &locale)
{
    const bool negative = units < 0;
    const quint64 magnitude = negative ? quint64(-(units + 1)) + 1 : quint64(units);
    const QString whole = QString::number(magnitude / Currency::Scale);
    QString fraction = QString::number(magnitude % Currency::Scale).rightJustified(4, QLatin1Char('0'));
    if (decimals < 0) {
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    }
    QString text = negative ? locale.negativeSign() + whole : whole;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return text;
}

} // namespace

QString Currency::toShortText(const QLocale &locale) const
{
    return digits(m_units, -1, locale);
}

QString Currency::toFixed4Text(const QLocale &locale) const
{
    return digits(m_units, 4, locale);
}

QString Currency::toSqlText() const
{
    return digits(m_units, 4, QLocale::c());
}
