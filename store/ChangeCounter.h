#pragma once

#include "store/StoreChange.h"

#include <QString>
#include <QStringList>

// The store's change counter on a server: one row per table in tblchangecounter, advanced
// in the transaction of every write to the table (and the row "anything" after free
// SQL). Programs on other machines read it every few seconds, one indexed read, and a
// row that moved becomes their store's change announcement.
namespace ChangeCounter {

// The statements of the schema step that makes the counter.
QStringList creation();

// The table of the store a statement writes, by its first words; empty for a statement
// that writes none (or writes the counter itself).
QString tableWritten(const QString &sql);

// The statement that advances the rows of these tables.
QString advance(const QStringList &tables);

// The row free SQL advances: it may have written anything.
QString anything();

// The statement that reads every row: TableName, Counter.
QString read();

// What a moved row announces: the table, of any country or pair.
StoreChange changeOf(const QString &table);

} // namespace ChangeCounter
