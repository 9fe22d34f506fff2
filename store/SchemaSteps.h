#pragma once

#include <QString>

class EmbeddedConnection;

// The steps that bring a store made by an earlier release (or by create.sql, which
// makes the first form) to the form this release uses. The store keeps its version in
// tblschemaversion; at open the missing steps run in order, each once. What a step
// writes to rows it writes in a transaction; a change of a table commits by itself in
// MariaDB, so every step can run again after a cut and finish what it began, also
// when two programs open one server's store at once.
namespace SchemaSteps {

// The version this release's steps lead to.
int currentVersion();

// The store's version: 0 for a store without the version table.
int storedVersion(EmbeddedConnection *connection);

// What brings a store create.sql has just made to the current version, as statements
// to run after it (a new store holds no rates, so no step finds anything to mend): the
// store is made whole, at its version, before any program opens it.
QByteArray newStoreScript();

// Runs the missing steps; answers what they found and mended, for the user (empty when
// nothing). Throws when the store has a newer version than this release knows.
QString apply(EmbeddedConnection *connection);

} // namespace SchemaSteps
