#include "store/ScriptConnection.h"

#include "store/EmbeddedConnection.h"
#include "store/SqlStatements.h"
#include "platform/TessaranError.h"

#include <mysql.h>

#include <memory>

namespace ScriptConnection {

namespace {

// Answers the statement's one value; an empty text when it has none.
QByteArray value(MYSQL *mysql, const QByteArray &question)
{
    if (mysql_real_query(mysql, question.constData(), question.size()) != 0)
        throw TessaranError(QString::fromUtf8(mysql_error(mysql)));
    QByteArray answer;
    if (MYSQL_RES *result = mysql_store_result(mysql)) {
        MYSQL_ROW row = mysql_fetch_row(result);
        if (row && row[0])
            answer = row[0];
        mysql_free_result(result);
    }
    return answer;
}

} // namespace

void run(EmbeddedConnection &shared, const QString &script)
{
    const QByteArray text = script.toUtf8();
    QString failure;
    bool leftOpen = false;
    shared.runWrite([&] {
        const std::unique_ptr<MYSQL, void (*)(MYSQL *)> session(shared.newSession(true), mysql_close);
        // The one holder of a lock the script could wait for is the shared connection's
        // open write batch, which cannot move on while the script runs: waiting would
        // only hold every caller up (a change of a table's structure, for a day).
        value(session.get(), "SET SESSION lock_wait_timeout=1, innodb_lock_wait_timeout=1");
        bool failed = false;
        const int completed = SqlStatements::run(session.get(), text, &failed);
        if (failed)
            failure = SqlStatements::failure(script, completed, QString::fromUtf8(mysql_error(session.get())));
        try {
            leftOpen = value(session.get(), "SELECT @@in_transaction").toInt() != 0;
            if (leftOpen)
                value(session.get(), "ROLLBACK");
        } catch (const TessaranError &) {
            // Closing the session rolls back whatever is left; the script's own failure
            // is the one to report.
            if (failure.isEmpty())
                throw;
        }
    });
    if (leftOpen) {
        const QString note = QStringLiteral("The transaction the script left open was rolled back.");
        throw TessaranError(failure.isEmpty() ? note : failure + QLatin1Char(' ') + note);
    }
    if (!failure.isEmpty())
        throw TessaranError(failure);
}

} // namespace ScriptConnection
