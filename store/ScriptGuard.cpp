#include "store/ScriptGuard.h"

#include "store/SqlStatements.h"
#include "platform/TessaranError.h"

#include <QStringList>

namespace ScriptGuard {

namespace {

bool isOneOf(const QString &token, std::initializer_list<const char *> words)
{
    for (const char *word : words)
        if (token == QLatin1String(word))
            return true;
    return false;
}

// Client character sets whose two-byte characters may end in a backslash or a
// backquote: the server would then read quotes where this check reads none.
bool isHidingCharset(const QString &token)
{
    static const QStringList names = {"BIG5", "CP932", "GBK", "SJIS", "GB18030"};
    const QString name = token.startsWith(QLatin1Char('\'')) || token.startsWith(QLatin1Char('"'))
                             || token.startsWith(QLatin1Char('`')) ? token.mid(1) : token;
    return names.contains(name);
}

// Why the statement is refused; empty when it is allowed.
QString refusal(const QStringList &tokens)
{
    const QString serverWide = QStringLiteral("it would change the server for every user of the store");
    int depth = 0;
    int setDepth = -1;
    bool target = false;   // the token names what a SET assigns
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString &token = tokens.at(i);
        const QString previous = tokens.value(i - 1);
        const QString next = tokens.value(i + 1);
        if (target) {
            target = false;
            if (isOneOf(token, {"GLOBAL", "PERSIST", "PERSIST_ONLY"})
                || (token == QLatin1String("@@") && isOneOf(next, {"GLOBAL", "PERSIST", "PERSIST_ONLY"})))
                return serverWide;
        }
        if (token == QLatin1String("(")) {
            ++depth;
        } else if (token == QLatin1String(")")) {
            --depth;
        } else if (token == QLatin1String("SET") && !isOneOf(previous, {"CHARACTER", "CHARSET"})) {
            setDepth = depth;
            target = true;
        } else if (token == QLatin1String(",") && depth == setDepth) {
            target = true;
        }
        if (isOneOf(token, {"SHUTDOWN", "SONAME"})
            || (isOneOf(token, {"INSTALL", "UNINSTALL"}) && isOneOf(next, {"PLUGIN", "SONAME"})))
            return serverWide;
        // The server's own tables hold its routines, events, plugins and users.
        if (isOneOf(token, {"MYSQL", "`MYSQL", "\"MYSQL"})
            && (next == QLatin1String(".") || isOneOf(previous, {"USE", "DATABASE", "SCHEMA"})))
            return serverWide;
        if (token == QLatin1String("DIRECTORY") && isOneOf(previous, {"DATA", "INDEX"}))
            return QStringLiteral("it would make files outside the store");
        if (token == QLatin1String("KILL"))
            return QStringLiteral("it would end a connection to the store");
        if (token == QLatin1String("XA") && isOneOf(next, {"START", "BEGIN"}))
            return QStringLiteral("it would keep a transaction beyond the script");
        if ((token == QLatin1String("PREPARE") && previous != QLatin1String("XA"))
            || (token == QLatin1String("EXECUTE") && next == QLatin1String("IMMEDIATE"))
            || (token == QLatin1String("BINLOG") && next.startsWith(QLatin1Char('\''))))
            return QStringLiteral("it runs statement text made while it runs, which cannot be checked");
        if (isHidingCharset(token)
            || (token == QLatin1String("CHARACTER_SET_CLIENT") && isOneOf(next, {"=", ":"})))
            return QStringLiteral("it would let the server read the script otherwise than it is checked");
    }
    return QString();
}

void refuseIn(const QList<SqlStatements::Statement> &statements)
{
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const QString reason = refusal(statements.at(i).tokens);
        if (!reason.isEmpty())
            throw TessaranError(QStringLiteral("Statement %1 (%2) is refused: %3. Nothing of the script was applied.")
                                    .arg(i + 1)
                                    .arg(SqlStatements::firstWords(statements.at(i).text), reason));
    }
}

} // namespace

void check(const QString &script)
{
    const QList<SqlStatements::Statement> statements = SqlStatements::read(script);
    refuseIn(statements);
    // The server reads backslashes as the session's sql_mode says, and the script can
    // change it only by naming it (routines restore the caller's): then a backslash
    // may end a quote the first reading carried on, so the script is read that way too.
    for (const SqlStatements::Statement &statement : statements) {
        if (statement.tokens.contains(QLatin1String("SQL_MODE"))) {
            refuseIn(SqlStatements::read(script, SqlStatements::Backslash::IsPlain));
            return;
        }
    }
}

} // namespace ScriptGuard
