#pragma once

#include "store/StoreChange.h"

#include <QList>
#include <QString>

class Query;
class Tdm;

// The store's side of each data kind: which shared query holds its records for the
// shown country, its statement and what that query's parameters are. The window's side
// (grid, panel, dialog, commands) is ui/KindTable. A new kind is a value of
// StoreChange::Table, its query in Tdm and a row here.
struct DataKind
{
    // What a kind's list is opened for.
    enum class Parameter {
        CountryAndCurrency,   // par2: the country's currency code, par1: the second currency
        Country,              // par1: the country's identifier
        None                  // the country list itself
    };

    // The names of the kinds' query parameters.
    static inline const QString CountryParameter = QStringLiteral("par1");      // a dated kind's country
    static inline const QString CurrencyParameter = QStringLiteral("par1");     // a rate's second currency
    static inline const QString FromCurrencyParameter = QStringLiteral("par2"); // a rate's country currency

    StoreChange::Table table;
    Query *const Tdm::*query;
    const char *queryName;   // the shared query's objectName
    // Its statement over the parameters; the country list's is the catalogue's (Tdm).
    const char *sql;
    Parameter parameter;

    // What a committed write through a query of this kind touched: the list of the
    // query's parameters.
    StoreChange changeOf(const Query &query) const;

    static const QList<DataKind> &all();
    // The kind of a table; the country list's for a table that is no kind.
    static const DataKind &of(StoreChange::Table table);
};
