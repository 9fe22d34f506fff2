#pragma once

#include <QString>

// Where the store lies and who may read it.
namespace StoreFolder {

// The data folder: $XDG_DATA_HOME/Tessaran/data for an installed copy. For a copy run
// from its build folder: data/ below the program folder when it is there (even when the
// program folder has become read-only), else $XDG_DATA_HOME/Tessaran/data when that
// is there, else the one of the two that can be made (the program folder first).
// An existing store is never passed over for a new empty one.
QString path();

// Throws, naming the folder and the cause, when an existing data folder cannot be
// written: the server would fail on it with a message of its own.
void requireWritable(const QString &dataFolder);

// The folder and everything in it for the user alone: folders 0700, files 0600.
void makePrivate(const QString &dataFolder);

} // namespace StoreFolder
