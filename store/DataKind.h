#pragma once

#include "store/StoreChange.h"

#include <QList>

class Query;
class Tdm;

// The store's side of each data kind: which shared query holds its records for the
// shown country and what that query's parameters are. The window's side (grid, panel,
// dialog, commands) is ui/KindTable.
struct DataKind
{
    // What a kind's list is opened for.
    enum class Parameter {
        CountryAndCurrency,   // par2: the country's currency code, par1: the second currency
        Country,              // par1: the country's identifier
        None                  // the country list itself
    };

    StoreChange::Table table;
    Query *const Tdm::*query;
    Parameter parameter;

    static const QList<DataKind> &all();
    // The kind of a table; the country list's for a table that is no kind.
    static const DataKind &of(StoreChange::Table table);
};
