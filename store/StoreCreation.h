#pragma once

#include <QString>

// Makes sure the data folder holds a complete store before the server starts on it.
// A store is made aside (a sibling folder ending in ".new") by a child process, which
// runs the creation script and shuts its server down cleanly; only then is the folder
// moved into place. So a kill, a full disk or a failing script never leaves a data
// folder that is half made or that cannot open: the next start makes it again.
namespace StoreCreation {

// Answers a notice for the user when something was found and mended (an unfinished
// creation, an incomplete store moved aside), otherwise an empty text. Throws, naming
// the folder and the cause, when the store can be neither opened nor made.
QString prepare(const QString &baseFolder, const QString &dataFolder, const QString &scriptPath);

// The tables create.sql makes, as a list for "TABLE_NAME IN (...)".
QString tablesOfTheStore();
constexpr int TableCount = 6;

// The marker of a complete store, in the data folder.
QString completeMarker(const QString &dataFolder);

} // namespace StoreCreation
