/*
 * Makes sure the store's database and tables exist on a server, creating them from a creation
 * script when none of the tables do. prepare takes a named server lock when the server grants it,
 * so two programs starting together do not both run the script, and releases it after success or a
 * TessaranError. setUp reads the state from information_schema: a marker table shows a setup cut
 * short, whose tables are dropped and retried; a full set of tables returns at once; a partial set
 * without the marker is left to an administrator. runScript creates the marker as soon as the
 * database exists and drops it last.
 */
#include "store/ServerSetup.h"

#include "store/DatabaseError.h"
#include "store/EmbeddedConnection.h"
#include "store/OneOffQuery.h"
#include "store/SqlStatements.h"
#include "store/StoreCreation.h"

#include <QDir>
#include <QFile>

#include <mysqld_error.h>

namespace ServerSetup {

namespace {

const QString UnfinishedMarker = QStringLiteral("tblsetupunfinished");
// Seconds a start waits for another program's setup.
constexpr int SetupWaitSeconds = 120;

struct State
{
    bool database = false;
    int tables = 0;
    bool unfinished = false;
};

// One query answers all three; only names of the store's own tables are counted, so other tables
// in an administrator's database do not count.
State stateOf(EmbeddedConnection *connection)
{
    const auto row = OneOffQuery::open(
        connection,
        QStringLiteral("SELECT (SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :db) AS db, "
                       "(SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db AND TABLE_NAME IN (%1)) "
                       "AS tables, (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db AND "
                       "TABLE_NAME = :marker) AS unfinished")
            .arg(StoreCreation::tablesOfTheStore()),
        {{QStringLiteral("db"), databaseName()}, {QStringLiteral("marker"), UnfinishedMarker}});
    return {row->FieldByName(QStringLiteral("db")).AsInteger() > 0, int(row->FieldByName(QStringLiteral("tables")).AsInteger()),
            row->FieldByName(QStringLiteral("unfinished")).AsInteger() > 0};
}

QString quotedName()
{
    return QLatin1Char('`') + databaseName() + QLatin1Char('`');
}

// The account the server knows the program by, as a GRANT names it: 'user'@'host'.
QString account(EmbeddedConnection *connection)
{
    // CURRENT_USER answers user@host; splitting at the last @ keeps an @ inside the user name, so
    // a@b@localhost becomes 'a@b'@'localhost'.
    const QString user = OneOffQuery::open(connection, QStringLiteral("SELECT CURRENT_USER()"))->fieldAt(0).AsString();
    const int at = user.lastIndexOf(QLatin1Char('@'));
    return QStringLiteral("'%1'@'%2'").arg(user.left(at), user.mid(at + 1));
}

bool isMissingRight(unsigned int code)
{
    return code == ER_DBACCESS_DENIED_ERROR || code == ER_TABLEACCESS_DENIED_ERROR
        || code == ER_SPECIFIC_ACCESS_DENIED_ERROR;
}

void removeUnfinished(EmbeddedConnection *connection)
{
    connection->execute(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(quotedName(), UnfinishedMarker));
    // The list is quoted and comma-separated for an SQL IN; removing the quotes gives bare table
    // names to drop.
    for (const QString &table : StoreCreation::tablesOfTheStore().remove(QLatin1Char('\'')).split(QLatin1Char(',')))
        connection->execute(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(quotedName(), table));
}

void runScript(EmbeddedConnection *connection, const QString &scriptPath, bool databaseExists)
{
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly))
        throw TessaranError(QStringLiteral("Cannot read the database creation script %1: %2")
                                .arg(QDir::toNativeSeparators(scriptPath), file.errorString()));
    const QString script = QString::fromUtf8(file.readAll());
    const auto markUnfinished = [connection] {
        connection->execute(QStringLiteral("CREATE TABLE %1.%2 (id INT NOT NULL, PRIMARY KEY (id)) ENGINE=InnoDB")
                                .arg(quotedName(), UnfinishedMarker));
    };
    // An existing database without the store's tables is one an administrator made; the marker
    // goes in at once so a cut from here on is undone at the next start.
    if (databaseExists) {
        // An administrator's database takes the server's character set: the store's
        // tables, made in it, need the full Unicode one of create.sql.
        connection->execute(QStringLiteral("ALTER DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                                .arg(quotedName()));
        markUnfinished();
    }
    for (const SqlStatements::Statement &statement : SqlStatements::read(script)) {
        const QStringList &tokens = statement.tokens;
        const bool createsDatabase = tokens.size() > 1 && tokens.at(0) == QLatin1String("CREATE")
                                     && (tokens.at(1) == QLatin1String("DATABASE") || tokens.at(1) == QLatin1String("SCHEMA"));
        // Given by an administrator, who may have granted no right to create it.
        if (createsDatabase && databaseExists)
            continue;
        connection->execute(statement.text);
        // The marker can be made only once the database exists, so it follows the script's own
        // CREATE DATABASE.
        if (createsDatabase) {
            databaseExists = true;
            markUnfinished();
        }
    }
    // Dropped last: a cut anywhere before leaves the marker, and the next start redoes the setup.
    connection->execute(QStringLiteral("DROP TABLE %1.%2").arg(quotedName(), UnfinishedMarker));
}

void setUp(EmbeddedConnection *connection, const QString &scriptPath)
{
    State state = stateOf(connection);
    // An unfinished setup is undone and the state read again, which then shows no store tables, so
    // the script runs anew.
    if (state.unfinished) {
        removeUnfinished(connection);
        state = stateOf(connection);
    }
    // All tables present: nothing to do.
    if (state.tables == StoreCreation::TableCount)
        return;
    if (state.tables > 0)
        throw TessaranError(QStringLiteral("The database %1 lacks tables of the store, and this program did not make it: "
                                           "an administrator completes it or removes it")
                                .arg(databaseName()));
    try {
        runScript(connection, scriptPath, state.database);
    } catch (const DatabaseError &error) {
        // Only missing rights become the explanation with a GRANT; other database errors pass
        // through unchanged.
        if (!isMissingRight(error.code()))
            throw;
        const QString who = account(connection);
        throw TessaranError(QStringLiteral("The user %1 may not set up the store's database %2: the right to create it "
                                           "(CREATE) is missing (%3). An administrator runs: GRANT SELECT, INSERT, UPDATE, "
                                           "DELETE, CREATE, DROP, ALTER, INDEX ON %4.* TO %1;")
                                .arg(who, databaseName(), error.message(), quotedName()));
    }
}

} // namespace

QString databaseName()
{
    return QStringLiteral("tessarandb");
}

void prepare(EmbeddedConnection *connection, const QString &scriptPath)
{
    connection->databaseNames();
    // A server without named locks (a Galera node may refuse them) sets up unguarded.
    bool locked = false;
    try {
        // GET_LOCK answers 1 when taken and 0 when the wait runs out; any answer other than 1 ends
        // the start here.
        const QString got = OneOffQuery::open(connection, QStringLiteral("SELECT GET_LOCK('tessarandb.setup', %1)")
                                                              .arg(SetupWaitSeconds))
                                ->fieldAt(0)
                                .AsString();
        if (got != QLatin1String("1"))
            throw TessaranError(QStringLiteral("Another program has been setting up the store for %1 seconds: start "
                                               "again when it is done")
                                    .arg(SetupWaitSeconds));
        locked = true;
    } catch (const DatabaseError &) {
    }
    // The lock is released on a TessaranError too, so a failed setup does not keep other programs
    // waiting the full wait.
    try {
        setUp(connection, scriptPath);
    } catch (const TessaranError &) {
        if (locked)
            connection->execute(QStringLiteral("DO RELEASE_LOCK('tessarandb.setup')"));
        throw;
    }
    if (locked)
        connection->execute(QStringLiteral("DO RELEASE_LOCK('tessarandb.setup')"));
}

} // namespace ServerSetup
