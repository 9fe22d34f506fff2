#pragma once

#include <QString>

class EmbeddedConnection;

// Sets up the store's database on a MariaDB server from the creation script, unless the
// server holds it already. The setup is checked and completed: while it runs, the table
// tblsetupunfinished marks the database, so a setup cut short (the program killed, the
// server gone) is found by the next start, which removes the tables it made and sets
// up again; a database of the store's name that the setup did not make is never
// touched. Two programs starting at once take turns (a named lock of the server).
namespace ServerSetup {

// The database of the store on a server.
QString databaseName();

// Connects when needed. A user who may not create the database or its tables gets a
// message naming the missing right and the statement an administrator runs.
void prepare(EmbeddedConnection *connection, const QString &scriptPath);

} // namespace ServerSetup
