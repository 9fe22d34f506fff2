#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class EmbeddedConnection;

// Single-row writes of the store operations and of the query objects, with every
// value bound. Tables and columns are named by the caller, never by a client.
namespace RowWriter {

using Values = QList<QPair<QString, QVariant>>;

void insert(EmbeddedConnection *connection, const QString &table, const Values &values);
// Rewrites the row whose key column holds the key; throws, changing nothing, when no
// row has it.
void update(EmbeddedConnection *connection, const QString &table, const QString &keyColumn, const QVariant &key,
            const Values &values);
void remove(EmbeddedConnection *connection, const QString &table, const QString &keyColumn, const QVariant &key);

} // namespace RowWriter
