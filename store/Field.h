#pragma once

#include "platform/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class Query;

// What a result column is, as read from the server's metadata.
struct FieldDef
{
    enum class Kind { Integer, Decimal, Float, Text, Blob, Date, DateTime };

    QString name;
    QString displayLabel;
    Kind kind = Kind::Text;
    int size = 0;           // characters for texts, digits for numbers
    int decimals = 0;
    QString table;          // the table the column comes from ("" for computed columns)
    QString database;
    QString originalName;   // the column's name in its table
    bool primaryKey = false;
};

// The database layer's text form of a value: integers as digits, decimals in their
// shortest form with the locale's separator, days in the user's short date format,
// NULL as an empty text.
QString fieldText(const FieldDef &def, const QVariant &value);

// A column of a query, read and written through the query's current row (or the row
// being inserted or edited).
class Field
{
public:
    Field(Query *query, int index) : m_query(query), m_index(index) {}

    const FieldDef &def() const;
    QString FieldName() const { return def().name; }
    QString DisplayLabel() const { return def().displayLabel; }
    void setDisplayLabel(const QString &label);
    int index() const { return m_index; }

    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    qint64 AsInteger() const;
    Currency AsCurrency() const;
    double AsFloat() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

    // Only while the query inserts or edits a row.
    void setValue(const QVariant &value);
    void Clear() { setValue(QVariant()); }

private:
    Query *m_query;
    int m_index;
};
