#include "BankFormat.h"

#include <QRegularExpression>

namespace BankFormat {

std::optional<QDate> day(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDate> isoDay(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<Currency> number(const QString &text, QChar decimalPoint)
{
    static const QString shape = QStringLiteral("^([+-]?)(\\d+)(?:%1(\\d+))?(?:[eE]([+-]?\\d{1,3}))?$");
    static const QRegularExpression commaPattern(shape.arg(QStringLiteral(",")));
    static const QRegularExpression pointPattern(shape.arg(QStringLiteral("\\.")));
    if (decimalPoint != u',' && decimalPoint != u'.')
        return std::nullopt;
    const QRegularExpressionMatch match = (decimalPoint == u',' ? commaPattern : pointPattern).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The digits with the decimal point moved by the exponent, written out in full so
    // that the rounding sees the exact decimal value.
    QString digits = match.captured(2) + match.captured(3);
    int point = int(match.captured(2).size()) + match.captured(4).toInt();
    if (point <= 0) {
        digits.prepend(QString(1 - point, QLatin1Char('0')));
        point = 1;
    } else if (point > digits.size()) {
        digits.append(QString(point - digits.size(), QLatin1Char('0')));
    }
    QString whole = digits.left(point);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    bool ok = false;
    const Currency value = Currency::fromDecimalText(match.captured(1) + whole + QLatin1Char('.') + digits.mid(point), &ok);
    return ok ? std::optional<Currency>(value) : std::nullopt;
}

QString requestDay(const QDate &date)
{
    // A format string of QDate is independent of the locale: digits and the "/" as written.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace BankFormat
