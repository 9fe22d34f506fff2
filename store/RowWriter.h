#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class EmbeddedConnection;

// Single-row writes of the store operations, with every value bound.
namespace RowWriter {

using Values = QList<QPair<QString, QVariant>>;

void insert(EmbeddedConnection *connection, const QString &table, const Values &values);
// Rewrites the row with that id; throws, changing nothing, when no row has it.
void update(EmbeddedConnection *connection, const QString &table, const QString &id, const Values &values);

} // namespace RowWriter
