#pragma once

#include <QMetaType>
#include <QString>

// What a committed write touched, as the store announces it: a table, and where the
// write says so, the country of a dated record or the currency pair of a rate. An
// empty country or a zero pair means "any": the writer did not know or did not say.
struct StoreChange
{
    // The data kinds' tables; a kind's value is its stored code (the window's active kind).
    enum class Table { ExchangeRates = 1, RefinancingRate, MinimumWage, InflationIndex, VAT, Countries, Anything };

    Table table = Table::Anything;
    QString countryId;
    int fromCurrency = 0;
    int toCurrency = 0;

    static StoreChange anything() { return {}; }
    static StoreChange countries() { return {Table::Countries, {}, 0, 0}; }
    static StoreChange dated(Table table, const QString &countryId) { return {table, countryId, 0, 0}; }
    static StoreChange rates(int fromCurrency, int toCurrency) { return {Table::ExchangeRates, {}, fromCurrency, toCurrency}; }

    // Whether a list of this table, of this country or this pair, may show other rows
    // after the write. The country list changes with any write to it.
    bool touches(Table shown, const QString &shownCountry = {}, int shownFrom = 0, int shownTo = 0) const;
};

Q_DECLARE_METATYPE(StoreChange)
