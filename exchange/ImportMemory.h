#pragma once

#include "store/StoreChange.h"

#include <QList>
#include <QStringList>

// The column mapping the user last chose for a list, remembered per list in the
// current user's registry (key "CsvImport" below the program's settings key, one value
// per list). A column is remembered by its header text when the file had a header,
// else by its number, so a file of another column order but the same header maps alike.
namespace ImportMemory {

// The remembered columns for the header (empty when the file has none), or an empty
// list when nothing fitting is remembered.
QList<int> recall(StoreChange::Table table, const QStringList &header, int width);
void remember(StoreChange::Table table, const QList<int> &columns, const QStringList &header);

} // namespace ImportMemory
