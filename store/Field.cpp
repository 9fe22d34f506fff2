/*
 * Turns a query column's stored value into typed results and into the database layer's text. Each
 * Field holds only its query and column index and reads through Query::currentValue, so it sees
 * the edit buffer while a row is inserted or edited and the current row otherwise. fieldText gives
 * the text that AsString returns and that Query::findRow compares.
 */
#include "store/Field.h"

#include "store/Query.h"
#include "platform/ShortDate.h"
#include "platform/TessaranError.h"

#include <QLocale>

namespace {

// Trims zeros only after a '.', so "1200" stays whole, "12.500" becomes "12.5", "3.000" becomes
// "3" and "-0.00" ends as "0"; the '.' then becomes the locale's separator, giving "12,5" where
// that is a comma.
QString shortestDecimal(QString text, const QLocale &locale)
{
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

} // namespace

QString fieldText(const FieldDef &def, const QVariant &value)
{
    // NULL and an invalid variant both give an empty text, whatever the kind.
    if (value.isNull() || !value.isValid())
        return QString();
    const QLocale locale;
    switch (def.kind) {
    case FieldDef::Kind::Integer:
        // QString::number adds no group separators and always uses ASCII digits, whatever the
        // locale.
        return QString::number(value.toLongLong());
    case FieldDef::Kind::Decimal:
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value.value<Currency>().toShortText(locale);
        return shortestDecimal(value.toString(), locale);
    case FieldDef::Kind::Float:
        // Fifteen significant digits in the locale's form with group separators removed, so
        // 1234567.5 shows as 1234567.5 rather than with separators inside.
        return locale.toString(value.toDouble(), 'g', 15).remove(locale.groupSeparator());
    case FieldDef::Kind::Date:
        return ShortDateText(value.toDate(), locale);
    case FieldDef::Kind::DateTime:
        return locale.toString(value.toDateTime(), ShortDateFormat(locale) + QStringLiteral(" HH:mm:ss"));
    case FieldDef::Kind::Blob:
        // A blob's bytes are read as UTF-8 text.
        return QString::fromUtf8(value.toByteArray());
    case FieldDef::Kind::Text:
        break;
    }
    return value.toString();
}

const FieldDef &Field::def() const
{
    return m_query->fieldDef(m_index);
}

void Field::setDisplayLabel(const QString &label)
{
    m_query->setDisplayLabel(m_index, label);
}

QVariant Field::Value() const
{
    const QVariant stored = m_query->currentValue(m_index);
    // DECIMAL columns with at most four decimals come back as Currency and wider ones as double: a
    // column with 2 decimals gives a Currency, one with 6 a double.
    if (def().kind == FieldDef::Kind::Decimal && !stored.isNull())
        return def().decimals <= 4 ? QVariant::fromValue(AsCurrency()) : QVariant(AsFloat());
    return stored;
}

bool Field::IsNull() const
{
    return m_query->currentValue(m_index).isNull();
}

QString Field::AsString() const
{
    return fieldText(def(), m_query->currentValue(m_index));
}

qint64 Field::AsInteger() const
{
    const QVariant v = m_query->currentValue(m_index);
    // NULL reads as 0 rather than throwing.
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = def().kind == FieldDef::Kind::Decimal || def().kind == FieldDef::Kind::Float
        ? qint64(v.toDouble(&ok)) : v.toLongLong(&ok);
    if (!ok)
        throw TessaranError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
    return n;
}

Currency Field::AsCurrency() const
{
    const QVariant v = m_query->currentValue(m_index);
    if (v.isNull())
        return {};
    // A Float goes through fromDouble; every other kind must parse as decimal text or this throws
    // with the value.
    if (def().kind == FieldDef::Kind::Float)
        return Currency::fromDouble(v.toDouble());
    bool ok = false;
    const Currency c = Currency::fromDecimalText(v.toString(), &ok);
    if (!ok)
        throw TessaranError(QStringLiteral("'%1' is not a valid amount").arg(v.toString()));
    return c;
}

double Field::AsFloat() const
{
    const QVariant v = m_query->currentValue(m_index);
    // NULL reads as 0.0.
    return v.isNull() ? 0.0 : v.toDouble();
}

QDate Field::AsDate() const
{
    const QVariant v = m_query->currentValue(m_index);
    // A moment keeps only its day.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = m_query->currentValue(m_index);
    // A day becomes its start in local time.
    return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
}

QByteArray Field::AsBytes() const
{
    return m_query->currentValue(m_index).toByteArray();
}

void Field::setValue(const QVariant &value)
{
    m_query->setBufferValue(m_index, value);
}
