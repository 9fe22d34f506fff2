/*
 * Brings the store's schema from its recorded version to the one this release knows by running
 * numbered steps. The list in steps() fixes both the order and the current version: step N sits at
 * index N-1, and currentVersion is the list's length. apply reads the stored version, refuses a
 * newer one, then runs each later step and records its version right after it, so a cut between
 * steps resumes at the next step. newStoreScript gathers the statements a fresh store needs
 * (unique key, change counter, version record) into one text instead of running the steps.
 */
#include "store/SchemaSteps.h"

#include "store/ChangeCounter.h"
#include "store/EmbeddedConnection.h"
#include "store/OneOffQuery.h"
#include "store/WriteBatch.h"
#include "platform/TessaranError.h"

#include <QStringList>

#include <functional>

namespace SchemaSteps {

namespace {

// Removed rows named in the report; the rest are counted.
constexpr int ReportedRows = 20;

// Shared by step 1 and newStoreScript so a new store and an upgraded one end with the same key; IF
// NOT EXISTS lets it run again after a cut.
QString uniqueRateKey()
{
    return QStringLiteral("ALTER TABLE tblexchangerate ADD UNIQUE KEY IF NOT EXISTS "
                          "ux_rate_pair_day (FromCurrency, ToCurrency, DayDate)");
}

// Creates the version table when needed and writes its single row, id 1; GREATEST keeps a higher
// stored value, so recording 1 over a stored 2 leaves 2.
QStringList versionRecord(int version)
{
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS tblschemaversion (id TINYINT NOT NULL, "
                           "Version INT NOT NULL, PRIMARY KEY (id)) ENGINE=InnoDB"),
            // Never backwards: another program may have gone further meanwhile.
            QStringLiteral("INSERT INTO tblschemaversion (id, Version) VALUES (1, %1) "
                           "ON DUPLICATE KEY UPDATE Version = GREATEST(Version, VALUES(Version))")
                .arg(version)};
}

// Step 1: an exchange rate is unique per currency pair and day. Of the rates that share
// a pair and a day, the latest edited stays (of equal edits, the greatest identifier);
// the others are removed and named in the report.
QString uniqueRatePerPairAndDay(EmbeddedConnection *connection)
{
    // Stays empty when no pair and day has two rates, which apply treats as nothing to report.
    QString report;
    {
        // The batch lives only in this block, so its commit of the delete comes before the ALTER
        // below, which cannot add a unique key while duplicates remain.
        WriteBatch batch(connection);
        // Reads only rows whose pair and day occur more than once; the ordering puts each group's
        // row to keep first (latest DateEdit, then greatest id), and FOR UPDATE locks them until
        // the commit.
        const auto rows = OneOffQuery::open(
            connection,
            QStringLiteral("SELECT r.id, r.FromCurrency, r.ToCurrency, r.DayDate, r.FromNumberUnits, r.ToNumberUnits, "
                           "r.DateEdit FROM tblexchangerate r JOIN (SELECT FromCurrency, ToCurrency, DayDate "
                           "FROM tblexchangerate GROUP BY FromCurrency, ToCurrency, DayDate HAVING COUNT(*) > 1) d "
                           "ON r.FromCurrency = d.FromCurrency AND r.ToCurrency = d.ToCurrency AND r.DayDate = d.DayDate "
                           "ORDER BY r.FromCurrency, r.ToCurrency, r.DayDate, r.DateEdit DESC, r.id DESC FOR UPDATE"));
        QStringList removedIds, named;
        QString lastKey;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const QString key = QStringLiteral("%1/%2 %3").arg(rows->FieldByName(QStringLiteral("FromCurrency")).AsString(),
                                                               rows->FieldByName(QStringLiteral("ToCurrency")).AsString(),
                                                               rows->FieldByName(QStringLiteral("DayDate")).AsDate()
                                                                   .toString(Qt::ISODate));
            // The first row of each key is kept and every later row of that key is removed: keys
            // A, A, A, B, B remove the second and third A and the second B.
            const bool latest = key != lastKey;
            lastKey = key;
            if (latest)
                continue;
            const QString id = rows->FieldByName(QStringLiteral("id")).AsString();
            // Quoted through the connection so each id enters the IN list as a literal.
            removedIds << connection->literal(id);
            // Only the first ReportedRows removed rows are described; the others are only counted
            // below.
            if (named.size() < ReportedRows)
                named << QStringLiteral("%1 %2 (%3 per %4, edited %5)")
                             .arg(key, id, rows->FieldByName(QStringLiteral("FromNumberUnits")).AsCurrency().toSqlText(),
                                  rows->FieldByName(QStringLiteral("ToNumberUnits")).AsCurrency().toSqlText(),
                                  rows->FieldByName(QStringLiteral("DateEdit")).AsDateTime().toString(Qt::ISODate));
        }
        if (!removedIds.isEmpty()) {
            // One DELETE for all ids; the list is non-empty here, so an empty IN list never
            // reaches the server.
            connection->execute(QStringLiteral("DELETE FROM tblexchangerate WHERE id IN (%1)")
                                    .arg(removedIds.join(QLatin1Char(','))));
            report = QStringLiteral("The store held %1 exchange rates of a currency pair on a day that had another "
                                    "rate; the latest edited rate of each day was kept and these were removed: %2")
                         .arg(removedIds.size())
                         .arg(named.join(QLatin1String("; ")));
            // With 25 removed and 20 named this appends "; and 5 more".
            if (removedIds.size() > named.size())
                report += QStringLiteral("; and %1 more").arg(removedIds.size() - named.size());
            report += QLatin1Char('.');
        }
        batch.commit();
    }
    // Runs after the commit; with duplicates gone the key can be added, and a rerun after a cut
    // finds it already there.
    connection->execute(uniqueRateKey());
    return report;
}

// Step 2: the change counter that programs on other machines read (see ChangeCounter).
QString changeCounter(EmbeddedConnection *connection)
{
    // The statements come from ChangeCounter; this step has nothing to report.
    for (const QString &statement : ChangeCounter::creation())
        connection->execute(statement);
    return QString();
}

// The position of a step is its version: appending one raises currentVersion by one, while
// reordering or removing one would make stored versions run the wrong steps.
const QList<std::function<QString(EmbeddedConnection *)>> &steps()
{
    static const QList<std::function<QString(EmbeddedConnection *)>> all = {uniqueRatePerPairAndDay, changeCounter};
    return all;
}

// Called after each step so the recorded version advances one step at a time.
void recordVersion(EmbeddedConnection *connection, int version)
{
    for (const QString &statement : versionRecord(version))
        connection->execute(statement);
}

} // namespace

// Two with the steps listed above.
int currentVersion()
{
    return int(steps().size());
}

QByteArray newStoreScript()
{
    // Starts with USE because the text runs after create.sql, and records currentVersion directly,
    // so apply finds no step missing on a new store.
    const QStringList statements = QStringList{QStringLiteral("USE tessarandb"), uniqueRateKey()} + ChangeCounter::creation()
                                   + versionRecord(currentVersion());
    // Statements A and B become "\nA;\nB;\n", returned as UTF-8 bytes.
    return QStringLiteral("\n%1;\n").arg(statements.join(QStringLiteral(";\n"))).toUtf8();
}

int storedVersion(EmbeddedConnection *connection)
{
    // Checks that the table exists in the current database first, so a store from before
    // versioning reads as 0 instead of failing the SELECT.
    const bool kept = OneOffQuery::firstText(connection,
                                             QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.TABLES "
                                                            "WHERE TABLE_SCHEMA = DATABASE() AND "
                                                            "TABLE_NAME = 'tblschemaversion'"),
                                             {}, QStringLiteral("n"))
                          .toInt()
                      > 0;
    if (!kept)
        return 0;
    return OneOffQuery::firstText(connection, QStringLiteral("SELECT Version FROM tblschemaversion WHERE id = 1"), {},
                                  QStringLiteral("Version"))
        .toInt();
}

QString apply(EmbeddedConnection *connection)
{
    const int stored = storedVersion(connection);
    // Refuses before any step runs, so an older release never alters a schema newer than its own.
    if (stored > currentVersion())
        throw TessaranError(QStringLiteral("The store has the schema version %1, which is newer than this program "
                                           "knows (%2): use a newer release of the program")
                                .arg(stored)
                                .arg(currentVersion()));
    QStringList notes;
    // From stored 0 with current 2 this runs the steps at index 0 and 1, recording 1 then 2; from
    // stored 2 the loop does not run and the answer is empty.
    for (int version = stored + 1; version <= currentVersion(); ++version) {
        const QString note = steps().at(version - 1)(connection);
        if (!note.isEmpty())
            notes << note;
        // Recorded only after the step returns; a throwing step leaves the previous version, so
        // the next open runs it again.
        recordVersion(connection, version);
    }
    // Notes of several steps are joined with a space.
    return notes.join(QLatin1Char(' '));
}

} // namespace SchemaSteps
