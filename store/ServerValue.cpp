/*
 * Converts between the server's text-protocol column values and Qt types. kindOf picks a FieldDef
 * kind from a result field's type and character set, and valueOf turns one field's raw bytes into
 * a QVariant of that kind. In the other direction, dayText and momentText write QDate and
 * QDateTime as "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" by hand. Date reading goes through
 * serverDate, which serverMoment reuses behind a per-thread cache of the last moment read.
 */
#include "store/ServerValue.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <mysql.h>

namespace ServerValue {

namespace {

// Reads count ASCII digits from position from; for text "12-07", digits(text, 3, 2) goes 0*10+0 =
// 0, then 0*10+7 = 7.
int digits(const QByteArray &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 10 + (text.at(i) - '0');
    return value;
}

// The server's "yyyy-MM-dd", read directly: a list of many days parses one per row.
// The zero date "0000-00-00" is no day.
QDate serverDate(const QByteArray &text)
{
    // Only the length and the dashes at 4 and 7 are checked. "0000-00-00" passes them, but
    // QDate(0, 0, 0) is invalid, so the zero date comes back as a null QDate.
    if (text.size() < 10 || text.at(4) != '-' || text.at(7) != '-')
        return QDate();
    return QDate(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
}

// A local moment from the server's "yyyy-MM-dd HH:mm:ss". Building a local QDateTime
// asks the system's time zone (a stat of /etc/localtime each time); rows written
// together carry the same moment, so the last one read is kept per thread.
QVariant serverMoment(const QByteArray &text)
{
    thread_local QByteArray lastText;
    thread_local QVariant lastMoment;
    // A repeated text returns the cached result, a null one included, without building a QDateTime
    // again.
    if (text == lastText)
        return lastMoment;
    const QDate d = serverDate(text);
    // The time digits sit at offsets 11, 14 and 17; a text shorter than 19 gets an invalid QTime,
    // so the moment is null.
    const QTime t = text.size() >= 19 ? QTime(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2)) : QTime();
    lastMoment = d.isValid() && t.isValid() ? QVariant(QDateTime(d, t)) : QVariant();
    lastText = text;
    return lastMoment;
}

} // namespace

// String and blob types split on charsetnr: 63 reads as Blob (raw bytes) and any other as Text.
// Types not listed, such as TIME or ENUM, fall to Text.
FieldDef::Kind kindOf(const st_mysql_field &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return FieldDef::Kind::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return FieldDef::Kind::Decimal;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return FieldDef::Kind::Float;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return FieldDef::Kind::Date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return FieldDef::Kind::DateTime;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
        return f.charsetnr == 63 ? FieldDef::Kind::Blob : FieldDef::Kind::Text;
    default:
        return FieldDef::Kind::Text;
    }
}

QVariant valueOf(FieldDef::Kind kind, const char *data, unsigned long length)
{
    // A null pointer is SQL NULL, which differs from an empty value of length 0.
    if (!data)
        return QVariant();
    const QByteArray bytes(data, int(length));
    switch (kind) {
    case FieldDef::Kind::Integer:
        return bytes.toLongLong();
    case FieldDef::Kind::Decimal:
        return QString::fromLatin1(bytes);
    case FieldDef::Kind::Float:
        return bytes.toDouble();
    case FieldDef::Kind::Date: {
        const QDate d = serverDate(bytes);
        // The zero date and any malformed text become a null QVariant rather than an invalid
        // QDate.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldDef::Kind::DateTime:
        return serverMoment(bytes);
    case FieldDef::Kind::Blob:
        return bytes;
    case FieldDef::Kind::Text:
        break;
    }
    return QString::fromUtf8(bytes);
}

namespace {

// Zero-padded decimal digits, written by hand: a large write formats a day per row.
void putDigits(QChar *&out, int value, int count)
{
    // Fills from the last place backwards, so value 7 with count 2 writes "07". dayText keeps
    // years within 0..9999, so four places always hold them.
    for (int i = count - 1; i >= 0; --i, value /= 10)
        out[i] = QLatin1Char(char('0' + value % 10));
    // Moves the caller's pointer past the field, so the next write follows it.
    out += count;
}

} // namespace

QString dayText(const QDate &day)
{
    // Days the fixed ten-character layout cannot hold fall back to QDate::toString.
    if (!day.isValid() || day.year() < 0 || day.year() > 9999)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    int year = 0, month = 0, dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    // Ten characters, 4+1+2+1+2; all of them are written below, so the uninitialized storage is
    // never read.
    QString text(10, Qt::Uninitialized);
    QChar *out = text.data();
    putDigits(out, year, 4);
    *out++ = QLatin1Char('-');
    putDigits(out, month, 2);
    *out++ = QLatin1Char('-');
    putDigits(out, dayOfMonth, 2);
    return text;
}

QString momentText(const QDateTime &moment)
{
    if (!moment.isValid())
        return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime time = moment.time();
    QString text = dayText(moment.date());
    // 19 is the ten of the day, the space and the eight of HH:mm:ss, so the appends below need no
    // reallocation.
    text.reserve(19);
    text += QLatin1Char(' ');
    // at is taken after the space, so the time starts right behind it; for a day in 0..9999, at is
    // 11 and the text grows to 19.
    const qsizetype at = text.size();
    text.resize(at + 8);
    QChar *out = text.data() + at;
    putDigits(out, time.hour(), 2);
    *out++ = QLatin1Char(':');
    putDigits(out, time.minute(), 2);
    *out++ = QLatin1Char(':');
    putDigits(out, time.second(), 2);
    return text;
}

} // namespace ServerValue
