#pragma once

#include <QString>

class EmbeddedConnection;

// Free SQL runs on a session of its own, opened for the script and closed after it in
// one turn on the database thread: no session variable, temporary table, open
// transaction or autocommit setting of a script reaches another caller, and a script
// never joins a transaction of the shared connection (an update's write batch).
namespace ScriptConnection {

// Runs the script on a new session made as the shared connection's is (character set,
// connect flags, database), counted as a write of the shared connection, whose caches
// must not outlive what the script wrote. A failing statement ends the script; the
// error names it and says what ran before it. A transaction the script leaves open is
// rolled back and reported as a failure.
void run(EmbeddedConnection &shared, const QString &script);

} // namespace ScriptConnection
