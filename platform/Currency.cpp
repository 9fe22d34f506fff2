#include "platform/Currency.h"

#include "platform/TessaranError.h"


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
    // Read by hand, not by a regular expression: the bank's answers and an imported
    // file bring tens of thousands of numbers. The form: an optional sign, at most 15
    // whole digits, then "." or "," and any number of decimals; one side may be empty.
    const auto fail = [ok] {
        if (ok) *ok = false;
        return Currency();
    };
    const QStringView all = QStringView(text).trimmed();
    qsizetype at = 0;
    const bool negative = at < all.size() && all[at] == QLatin1Char('-');
    if (at < all.size() && (all[at] == QLatin1Char('-') || all[at] == QLatin1Char('+')))
        ++at;
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    quint64 whole = 0;
    const qsizetype wholeStart = at;
    for (; at < all.size() && isDigit(all[at]); ++at)
        whole = whole * 10 + quint64(all[at].unicode() - '0');
    const qsizetype wholeDigits = at - wholeStart;
    if (wholeDigits > 15)
        return fail();
    QStringView fraction;
    if (at < all.size() && (all[at] == QLatin1Char('.') || all[at] == QLatin1Char(','))) {
        const qsizetype fractionStart = ++at;
        while (at < all.size() && isDigit(all[at]))
            ++at;
        fraction = all.sliced(fractionStart, at - fractionStart);
    }
    if (at != all.size() || (wholeDigits == 0 && fraction.isEmpty()))
        return fail();
    // Fifteen whole digits can exceed the 64-bit range once scaled: counted unsigned,
    // so the limit can be checked after rounding.
    quint64 units = whole * Scale;
    quint64 place = Scale;
    for (qsizetype i = 0; i < 4; ++i) {
        place /= 10;
        if (i < fraction.size())
            units += quint64(fraction[i].unicode() - '0') * place;
    }
    // Digits beyond the fourth decimal round half to even, on the exact decimal text.
    if (fraction.size() > 4) {
        const int first = fraction[4].unicode() - '0';
        bool beyondFirst = false;
        for (qsizetype i = 5; i < fraction.size() && !beyondFirst; ++i)
            beyondFirst = fraction[i] != QLatin1Char('0');
        const bool aboveHalf = first > 5 || (first == 5 && beyondFirst);
        const bool exactHalf = first == 5 && !aboveHalf;
        if (aboveHalf || (exactHalf && units % 2 != 0))
            ++units;
    }
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (units > limit)
        return fail();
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
    // Written right to left into a buffer: stored and shown amounts are many.
    char16_t buffer[32];
    char16_t *end = buffer + 32;
    char16_t *out = end;
    quint64 fraction = magnitude % Currency::Scale;
    int fractionDigits = 4;
    if (decimals < 0) {
        while (fractionDigits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --fractionDigits;
        }
    }
    for (int i = 0; i < fractionDigits; ++i, fraction /= 10)
        *--out = char16_t(u'0' + fraction % 10);
    const QString point = fractionDigits > 0 ? locale.decimalPoint() : QString();
    quint64 whole = magnitude / Currency::Scale;
    char16_t wholeBuffer[24];
    char16_t *wholeEnd = wholeBuffer + 24;
    char16_t *wholeOut = wholeEnd;
    do {
        *--wholeOut = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    QString text;
    text.reserve(32);
    if (negative)
        text += locale.negativeSign();
    text.append(reinterpret_cast<const QChar *>(wholeOut), wholeEnd - wholeOut);
    text += point;
    text.append(reinterpret_cast<const QChar *>(out), end - out);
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
