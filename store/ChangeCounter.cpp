/*
 * Builds the SQL for a per-table change counter and maps its rows back to store changes. The Rows
 * table drives every part: creation() seeds one counter row per entry, tableWritten() recognises
 * writes only to those tables, and changeOf() turns a row name back into its StoreChange.
 * advance() and read() are fixed statements over the same counter table.
 */
#include "store/ChangeCounter.h"

#include <QRegularExpression>

namespace ChangeCounter {

namespace {

struct Row
{
    const char *table;
    StoreChange::Table kind;
};

// Each entry is one counter row and its kind. Names stay lower case because tableWritten() lowers
// the captured name before comparing.
const Row Rows[] = {
    {"tblcurrency", StoreChange::Table::Countries},
    {"tblexchangerate", StoreChange::Table::ExchangeRates},
    {"tblfederalfundsrate", StoreChange::Table::RefinancingRate},
    {"tblinflationindex", StoreChange::Table::InflationIndex},
    {"tblminimumwage", StoreChange::Table::MinimumWage},
    {"tblvat", StoreChange::Table::VAT},
    {"anything", StoreChange::Table::Anything},
};

QString quoted(const QStringList &names)
{
    QStringList list;
    for (const QString &name : names)
        list << QLatin1Char('\'') + name + QLatin1Char('\'');
    return list.join(QLatin1Char(','));
}

} // namespace

QStringList creation()
{
    QStringList rows;
    for (const Row &row : Rows)
        rows << QStringLiteral("('%1', 0)").arg(QLatin1String(row.table));
    // The primary key on TableName makes INSERT IGNORE skip rows that already exist, so running
    // both statements again keeps the existing counters.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS tblchangecounter (TableName VARCHAR(40) CHARACTER SET ascii NOT NULL, "
                           "Counter BIGINT NOT NULL DEFAULT 0, PRIMARY KEY (TableName)) ENGINE=InnoDB"),
            QStringLiteral("INSERT IGNORE INTO tblchangecounter (TableName, Counter) VALUES ") + rows.join(QLatin1Char(','))};
}

QString tableWritten(const QString &sql)
{
    // Matches the write verb at the start, an optional schema prefix and optional backquotes. For
    // example, "update `tessarandb`.`tblvat` set" captures tblvat. A SELECT, or a table named only
    // later in the statement, captures nothing.
    static const QRegularExpression write(
        QStringLiteral("^\\s*(?:INSERT(?:\\s+IGNORE)?\\s+INTO|REPLACE\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+(?:`?\\w+`?\\.)?`?(\\w+)`?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = write.match(sql);
    if (!match.hasMatch())
        return QString();
    const QString table = match.captured(1).toLower();
    // A captured table that is not in Rows, such as tblchangecounter itself, gives an empty
    // result, so writing the counter never advances it.
    for (const Row &row : Rows) {
        if (table == QLatin1String(row.table))
            return table;
    }
    return QString();
}

QString advance(const QStringList &tables)
{
    // For example, {"tblvat", "tblcurrency"} gives WHERE TableName IN ('tblvat','tblcurrency').
    return QStringLiteral("UPDATE tblchangecounter SET Counter = Counter + 1 WHERE TableName IN (%1)").arg(quoted(tables));
}

QString anything()
{
    return QStringLiteral("anything");
}

QString read()
{
    return QStringLiteral("SELECT TableName, Counter FROM tblchangecounter");
}

StoreChange changeOf(const QString &table)
{
    for (const Row &row : Rows) {
        if (table == QLatin1String(row.table)) {
            if (row.kind == StoreChange::Table::Countries)
                return StoreChange::countries();
            if (row.kind == StoreChange::Table::ExchangeRates)
                return StoreChange::rates(0, 0);
            if (row.kind == StoreChange::Table::Anything)
                return StoreChange::anything();
            // A counter row does not say which country changed, so dated kinds carry an empty
            // country, and rates(0, 0) above stands for every pair.
            return StoreChange::dated(row.kind, QString());
        }
    }
    // An unknown row name falls back to the widest change.
    return StoreChange::anything();
}

} // namespace ChangeCounter
