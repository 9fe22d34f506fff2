#include "csv/CsvFormat.h"

#include "platform/ShortDate.h"

#include <QRegularExpression>

CsvFormat CsvFormat::forPrograms()
{
    return {};
}

CsvFormat CsvFormat::forSpreadsheet(const QLocale &locale)
{
    CsvFormat format;
    format.decimalPoint = locale.decimalPoint().front();
    format.separator = format.decimalPoint == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
    format.dateFormat = ShortDateFormat(locale);
    format.byteOrderMark = true;
    return format;
}

QString CsvFormat::dayText(const QDate &day) const
{
    return QLocale::c().toString(day, dateFormat);
}

QString CsvFormat::numberText(Currency amount) const
{
    QString text = amount.toShortText(QLocale::c());
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

QString CsvFormat::cellText(const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (value.metaType() == QMetaType::fromType<Currency>())
        return numberText(value.value<Currency>());
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return dayText(value.toDate());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), decimalPoint);
    default:
        return value.toString();
    }
}

bool CsvFormat::readNumber(const QString &text, Currency &amount) const
{
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(' '));
    plain.remove(QChar(0x00A0));
    plain.remove(QChar(0x202F));
    plain.remove(QLatin1Char('\''));
    // The other of "." and "," separates thousands only in groups of three, as in
    // 1.234,5 or 1,234.5.
    const QChar other = decimalPoint == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    if (plain.contains(other)) {
        const QString grouped = QStringLiteral("^[+-]?\\d{1,3}(%1\\d{3})+(%2\\d*)?$")
                                    .arg(QRegularExpression::escape(QString(other)),
                                         QRegularExpression::escape(QString(decimalPoint)));
        if (!QRegularExpression(grouped).match(plain).hasMatch())
            return false;
        plain.remove(other);
    }
    if (decimalPoint != QLatin1Char('.') && decimalPoint != QLatin1Char(','))
        plain.replace(decimalPoint, QLatin1Char('.'));
    bool ok = false;
    const Currency read = Currency::fromDecimalText(plain, &ok);
    if (ok)
        amount = read;
    return ok;
}

namespace {

// A day in a format of numeric fields only (d, dd, M, MM, yyyy and separators), read
// digit by digit; answers an invalid day for anything else, which the locale's reader
// then decides. It accepts only what that reader accepts, with the same day, and is an
// order of magnitude faster: an import reads a day per line.
QDate numericDay(QStringView text, QStringView format)
{
    int year = -1, month = -1, day = -1;
    qsizetype at = 0;
    for (qsizetype f = 0; f < format.size();) {
        const QChar letter = format[f];
        qsizetype width = 1;
        while (f + width < format.size() && format[f + width] == letter)
            ++width;
        if (letter != QLatin1Char('d') && letter != QLatin1Char('M') && letter != QLatin1Char('y')) {
            if (letter.isLetter() || at >= text.size() || text[at] != letter)
                return {};
            ++at;
            ++f;
            continue;
        }
        if (width > (letter == QLatin1Char('y') ? 4 : 2) || (letter == QLatin1Char('y') && width != 4))
            return {};
        f += width;
        // A field followed by another field has its full width; one followed by a
        // separator or the end may have one digit less (days and months).
        const bool adjacent = f < format.size() && format[f].isLetter();
        const qsizetype most = letter == QLatin1Char('y') ? 4 : 2;
        const qsizetype least = letter == QLatin1Char('y') || adjacent ? most : 1;
        int value = 0;
        qsizetype digits = 0;
        while (digits < most && at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9')) {
            value = value * 10 + (text[at].unicode() - '0');
            ++at;
            ++digits;
        }
        if (digits < least)
            return {};
        int &field = letter == QLatin1Char('y') ? year : letter == QLatin1Char('M') ? month : day;
        if (field >= 0)
            return {};
        field = value;
    }
    if (at != text.size() || year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day);
}

} // namespace

QDate CsvFormat::readDay(const QString &text) const
{
    const QString trimmed = text.trimmed();
    const QDate fast = numericDay(trimmed, dateFormat);
    if (fast.isValid())
        return fast;
    const QDate day = QLocale::c().toDate(trimmed, dateFormat);
    if (day.isValid())
        return day;
    QString relaxed = dateFormat;
    relaxed.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    return QLocale::c().toDate(trimmed, relaxed);
}

QByteArray CsvFormat::encode(const QString &text) const
{
    return (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

bool CsvFormat::operator==(const CsvFormat &other) const
{
    return separator == other.separator && decimalPoint == other.decimalPoint && dateFormat == other.dateFormat
           && byteOrderMark == other.byteOrderMark;
}
