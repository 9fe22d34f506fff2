#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct st_mysql;

// Scripts of statements separated by ";": the creation script and free SQL.
namespace SqlStatements {

// Runs the script on the connection, draining every result. Answers how many
// statements completed; *failed tells whether the next one failed (mysql_error() then
// says why). Calls only the server's API, so a forked child may use it.
int run(st_mysql *mysql, const QByteArray &script, bool *failed);

// One statement as the server reads it: its text, trimmed, with each comment replaced
// by a space and each executable comment ("/*! ... */", "/*M! ... */") by what it holds,
// and its tokens: words and numbers upper-cased, a quoted name or text as its quote and
// its content upper-cased ("`MYSQL", "'SET GLOBAL"), "@@", and every other sign alone.
struct Statement
{
    QString text;
    QStringList tokens;
};

// The statements of a script, split at ";" outside quotes and comments. Whether a
// backslash escapes the next character in quotes depends on the session (the sql_mode
// NO_BACKSLASH_ESCAPES, a client character set whose characters end in a backslash),
// so the reading is the caller's choice.
enum class Backslash { Escapes, IsPlain };
QList<Statement> read(const QString &script, Backslash backslash = Backslash::Escapes);

// The statements' texts.
QStringList split(const QString &script);

// How a message names a statement: its first words.
QString firstWords(const QString &statement);

// The message of a script that stopped at a statement: its number, its first words
// and the server's error, and what became of the statements before it.
QString failure(const QString &script, int completed, const QString &error);

} // namespace SqlStatements
