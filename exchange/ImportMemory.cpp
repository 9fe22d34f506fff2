/*
 * Stores and reads back, per list, the column the user chose for each import target, as one text
 * value under a registry key of the current user. remember turns each column into an entry and
 * joins them with "|"; recall splits the value, turns each entry back into a column and checks it
 * against the file now being read. Any entry that no longer fits throws away the whole memory
 * rather than half of it.
 */
#include "exchange/ImportMemory.h"

#include "platform/Registry.h"

namespace ImportMemory {

namespace {

// The path is relative to the current user's root; the last part names the import's own key.
const QString Key = QStringLiteral("\\Software\\Vorkanth\\QZDTessaran\\3.0\\CsvImport");

// One registry value per list, so each list keeps its own mapping; any table not named here shares
// the value "Other".
QString valueName(StoreChange::Table table)
{
    switch (table) {
    case StoreChange::Table::ExchangeRates:
        return QStringLiteral("ExchangeRates");
    case StoreChange::Table::RefinancingRate:
        return QStringLiteral("RefinancingRate");
    case StoreChange::Table::MinimumWage:
        return QStringLiteral("MinimumWage");
    case StoreChange::Table::InflationIndex:
        return QStringLiteral("InflationIndex");
    case StoreChange::Table::VAT:
        return QStringLiteral("VAT");
    default:
        return QStringLiteral("Other");
    }
}

} // namespace

// Example: the value "=Date|#2|-" with the header Date, Rate, Nominal and width 3 gives 0, 2 and
// -1. With a header lacking "Date", indexOf gives -1 and the result is empty. An empty or missing
// value also gives an empty list.
QList<int> recall(StoreChange::Table table, const QStringList &header, int width)
{
    // One entry per target, "|"-separated: "#<column>", "=<header text>" or "-" for none.
    const QStringList entries = RegistryKey::currentUser(Key).readStringOr(valueName(table), QString())
                                    .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QList<int> columns;
    for (const QString &entry : entries) {
        int column = -1;
        if (entry.startsWith(QLatin1Char('=')))
            column = int(header.indexOf(entry.mid(1)));
        else if (entry.startsWith(QLatin1Char('#')))
            column = entry.mid(1).toInt();
        else if (entry != QLatin1String("-"))
            return {};
        // A remembered column the file does not have: the memory does not fit this file.
        if (entry != QLatin1String("-") && (column < 0 || column >= width))
            return {};
        columns << column;
    }
    return columns;
}

// A column is stored by its header text when that text exists, is not empty and holds no "|"
// (which would split it into two entries); else by number. So the header "Rate|USD" at column 1 is
// stored as "#1". A negative column is stored as "-".
void remember(StoreChange::Table table, const QList<int> &columns, const QStringList &header)
{
    QStringList entries;
    for (const int column : columns) {
        if (column < 0)
            entries << QStringLiteral("-");
        else if (column < header.size() && !header.at(column).isEmpty() && !header.at(column).contains(QLatin1Char('|')))
            entries << QLatin1Char('=') + header.at(column);
        else
            entries << QLatin1Char('#') + QString::number(column);
    }
    // CreateIfMissing lets the first save make the key; the value is replaced as a whole.
    RegistryKey::currentUser(Key, RegistryOpen::CreateIfMissing).writeString(valueName(table), entries.join(QLatin1Char('|')));
}

} // namespace ImportMemory
