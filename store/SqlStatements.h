#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct st_mysql;

// Scripts of statements separated by ";": the creation script and free SQL.
namespace SqlStatements {

// Runs the script on the connection, draining every result. Answers how many
// statements completed; *failed tells whether the next one failed (mysql_error() then
// says why). Calls only the server's API, so a forked child may use it.
int run(st_mysql *mysql, const QByteArray &script, bool *failed);

// The statements of a script, split at ";" outside quotes and comments, trimmed.
QStringList split(const QString &script);

// The message of a script that stopped at a statement: its number, its first words
// and the server's error, and what became of the statements before it.
QString failure(const QString &script, int completed, const QString &error);

} // namespace SqlStatements
