/*
 * Builds single-row INSERT, UPDATE and DELETE statements from caller-named table and column texts
 * and runs them through EmbeddedConnection::execute. Each value is bound under a placeholder :v0,
 * :v1 and so on that follows its position in Values.
 */
#include "store/RowWriter.h"

#include "store/EmbeddedConnection.h"
#include "platform/TessaranError.h"

#include <QStringList>

namespace RowWriter {

namespace {

QString placeholder(int index)
{
    return QStringLiteral(":v%1").arg(index);
}

QVariantHash parameters(const Values &values)
{
    QVariantHash params;
    // The hash key drops the leading colon: placeholder ":v2" is bound as "v2".
    for (int i = 0; i < values.size(); ++i)
        params.insert(placeholder(i).mid(1), values[i].second);
    return params;
}

} // namespace

void insert(EmbeddedConnection *connection, const QString &table, const Values &values)
{
    QStringList columns, placeholders;
    for (int i = 0; i < values.size(); ++i) {
        columns << values[i].first;
        placeholders << placeholder(i);
    }
    // Two values give, e.g., "INSERT INTO t (a, b) VALUES (:v0, :v1)".
    connection->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QLatin1String(", ")), placeholders.join(QLatin1String(", "))),
                        parameters(values));
}

void update(EmbeddedConnection *connection, const QString &table, const QString &keyColumn, const QVariant &key,
            const Values &values)
{
    QStringList assignments;
    for (int i = 0; i < values.size(); ++i)
        assignments << values[i].first + QLatin1Char('=') + placeholder(i);
    QVariantHash params = parameters(values);
    // The name "key" cannot clash with the numbered v names.
    params.insert(QStringLiteral("key"), key);
    const quint64 matched = connection->execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3=:key")
                                                    .arg(table, assignments.join(QLatin1String(", ")), keyColumn),
                                                params);
    // A returned count of zero means the key matched no row.
    if (matched == 0)
        throw TessaranError(QStringLiteral("No record of %1 has the identifier %2").arg(table, key.toString()));
}

void remove(EmbeddedConnection *connection, const QString &table, const QString &keyColumn, const QVariant &key)
{
    // The returned count is not checked, so a key matching no row raises nothing here.
    connection->execute(QStringLiteral("DELETE FROM %1 WHERE %2=:key").arg(table, keyColumn),
                        {{QStringLiteral("key"), key}});
}

} // namespace RowWriter
