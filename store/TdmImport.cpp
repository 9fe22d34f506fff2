// Imports: many values written as one, all or nothing.
#include "store/Tdm.h"

#include "platform/RecordId.h"
#include "platform/TessaranError.h"
#include "store/DatabaseThread.h"
#include "store/EmbeddedConnection.h"
#include "store/OneOffQuery.h"
#include "store/WriteBatch.h"

#include <QHash>

namespace {

// Values per statement: a step of a bank's run, so no statement grows beyond a few
// hundred kilobytes however long the file.
constexpr qsizetype StepSize = 1000;

// The columns of an indicator's table an import writes: the one that identifies a
// record within the country's list (its day, or for VAT its rate) and the others.
struct IndicatorTable
{
    // Name of the table written.
    QString name;
    // Column that identifies a record within a country's list.
    QString key;
    // True when the key is written as a date literal; false when it is written as currency SQL
    // text.
    bool keyIsDay;
    QStringList amounts;     // Value, then Second
    // Whether the value's Description is written as well.
    bool description;
};

// A table not mapped here throws before anything is written.
IndicatorTable indicatorTable(StoreChange::Table table)
{
    switch (table) {
    case StoreChange::Table::RefinancingRate:
        return {QStringLiteral("tblfederalfundsrate"), QStringLiteral("DayDate"), true, {QStringLiteral("mvalue")}, false};
    case StoreChange::Table::InflationIndex:
        return {QStringLiteral("tblinflationindex"), QStringLiteral("DayDate"), true, {QStringLiteral("mvalue")}, false};
    case StoreChange::Table::MinimumWage:
        return {QStringLiteral("tblminimumwage"), QStringLiteral("DayDate"), true,
                {QStringLiteral("mValue"), QStringLiteral("mValueInDay")}, false};
    case StoreChange::Table::VAT:
        // VAT stores its rate as the key and has no further amounts.
        return {QStringLiteral("tblvat"), QStringLiteral("mvalue"), false, {}, true};
    default:
        throw TessaranError(QStringLiteral("This list cannot be imported"));
    }
}

} // namespace

void Tdm::ExchangeRatesImport(const QList<ExchangeRateValue> &rates, const QString &Source)
{
    EmbeddedConnection *connection = store();
    // All steps share one WriteBatch. Each step of up to 1,000 rates goes to ExchangeRatesStore,
    // which opens its own batch inside this one. For example, 2,500 rates run as steps of 1,000,
    // 1,000 and 500.
    DatabaseThread::run([&] {
        WriteBatch whole(connection);
        try {
            for (qsizetype first = 0; first < rates.size(); first += StepSize)
                ExchangeRatesStore(rates.mid(first, StepSize), Source);
            whole.commit();
        } catch (const TessaranError &) {
            whole.rollback();
            throw;
        }
    });
}

void Tdm::IndicatorsImport(StoreChange::Table table, const QList<IndicatorValue> &values, const QString &Source)
{
    const IndicatorTable target = indicatorTable(table);
    EmbeddedConnection *connection = store();
    // Read once, before the work starts. Every row of the import is written for this country.
    const QString country = countryOfNewRecord();
    DatabaseThread::run([&] {
        // Values are turned into SQL literals by the connection and pasted into the statement
        // text.
        const QString countryLiteral = connection->literal(country);
        const QString source = connection->literal(Source);
        const QString edited = connection->literal(QDateTime::currentDateTime());
        // Keys are compared as literal text. The same text is used to match stored rows and to
        // write new ones.
        const auto keyOf = [&](const IndicatorValue &value) {
            return target.keyIsDay ? connection->literal(value.DayDate) : value.Value.toSqlText();
        };
        WriteBatch whole(connection);
        try {
            for (qsizetype first = 0; first < values.size(); first += StepSize) {
                const QList<IndicatorValue> step = values.mid(first, StepSize);
                // A key given twice is written once, with its last value.
                QStringList keys;
                // keys holds the first-seen order and lastOf the last index. For a step A, B, A,
                // keys is [A, B] and lastOf[A] is 2.
                QHash<QString, qsizetype> lastOf;
                for (qsizetype i = 0; i < step.size(); ++i) {
                    const QString key = keyOf(step.at(i));
                    if (!lastOf.contains(key))
                        keys << key;
                    lastOf.insert(key, i);
                }
                // The record a key has already (the first, as the edit dialogs' check finds one).
                const auto rows = OneOffQuery::open(
                    connection, QStringLiteral("SELECT id, %1 AS k FROM %2 WHERE RefCountry=%3 AND %1 IN (%4) ORDER BY id")
                                    .arg(target.key, target.name, countryLiteral, keys.join(QLatin1Char(','))));
                QHash<QString, QString> stored;
                const Field id = rows->FieldByName(QStringLiteral("id"));
                const Field key = rows->FieldByName(QStringLiteral("k"));
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    // The stored key is turned back into the same literal form, so it matches the
                    // keys of lastOf. Because of ORDER BY id, the lowest id for a key wins.
                    const QString literal = target.keyIsDay ? connection->literal(key.AsDate()) : key.AsCurrency().toSqlText();
                    if (!stored.contains(literal))
                        stored.insert(literal, id.AsString());
                }
                QStringList inserted, updated;
                for (const QString &keyLiteral : keys) {
                    const IndicatorValue &value = step.at(lastOf.value(keyLiteral));
                    // columns follows the INSERT's column order, and named gives the same values
                    // aliased for the join table of the UPDATE.
                    QStringList columns{keyLiteral};
                    QStringList named{QStringLiteral("%1 AS k").arg(keyLiteral)};
                    // Only as many amounts as the table lists are used: both for the minimum wage,
                    // one for the rates and indexes, none for VAT.
                    const Currency amounts[] = {value.Value, value.Second};
                    for (qsizetype a = 0; a < target.amounts.size(); ++a) {
                        columns << amounts[a].toSqlText();
                        named << QStringLiteral("%1 AS %2").arg(amounts[a].toSqlText(), target.amounts.at(a));
                    }
                    if (target.description) {
                        columns << connection->literal(value.Description);
                        named << QStringLiteral("%1 AS Description").arg(connection->literal(value.Description));
                    }
                    const QString existing = stored.value(keyLiteral);
                    // The tuple order id, RefCountry, key, amounts, Description, Source, DateEdit
                    // matches the INSERT column list below.
                    if (existing.isEmpty())
                        inserted << QStringLiteral("(%1,%2,%3,%4,%5)")
                                        .arg(connection->literal(NewRecordID()), countryLiteral, columns.join(QLatin1Char(',')),
                                             source, edited);
                    else
                        updated << QStringLiteral("SELECT %1 AS id,%2").arg(connection->literal(existing), named.join(QLatin1Char(',')));
                }
                QStringList valueColumns = target.amounts;
                if (target.description)
                    valueColumns << QStringLiteral("Description");
                if (!inserted.isEmpty())
                    connection->execute(QStringLiteral("INSERT INTO %1 (id, RefCountry, %2, %3, Source, DateEdit) VALUES ")
                                            .arg(target.name, target.key, valueColumns.join(QLatin1Char(',')))
                                        + inserted.join(QLatin1Char(',')));
                if (!updated.isEmpty()) {
                    QStringList assignments;
                    for (const QString &column : valueColumns)
                        assignments << QStringLiteral("t.%1=v.%1").arg(column);
                    // All records of the step that already exist are rewritten by one statement.
                    // Their values arrive as one-row SELECTs joined by UNION ALL, such as "SELECT
                    // 'x' AS id,… UNION ALL SELECT 'y' AS id,…", and are matched on id.
                    connection->execute(QStringLiteral("UPDATE %1 t JOIN (%2) v ON t.id=v.id SET %3, t.Source=%4, t.DateEdit=%5")
                                            .arg(target.name, updated.join(QLatin1String(" UNION ALL ")),
                                                 assignments.join(QLatin1Char(',')), source, edited));
                }
            }
            // Announced once for the whole import, even when there are no values and the loop
            // never runs. announce() queues the change while the current connection is in a
            // transaction.
            announce(StoreChange::dated(table, country));
            whole.commit();
        } catch (const TessaranError &) {
            whole.rollback();
            throw;
        }
    });
}
