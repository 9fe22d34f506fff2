/*
 * Lists the store's data kinds once, in a function-local static table. It answers which kind a
 * table is and what change a write through a kind's query announces. Each entry ties a StoreChange
 * table to a Tdm query member, its object name, its SQL and its parameter scheme.
 */
#include "store/DataKind.h"

#include "store/Query.h"
#include "store/Tdm.h"

const QList<DataKind> &DataKind::all()
{
    using Table = StoreChange::Table;
    // The country list stays last because of() returns the last entry for a table with no kind.
    // Its SQL is null.
    static const QList<DataKind> kinds = {
        {Table::ExchangeRates, &Tdm::mqryExchangeRate, "mqryExchangeRate",
         "SELECT id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate, Source, DateEdit "
         "FROM tessarandb.tblexchangerate where (FromCurrency=:par2) and (ToCurrency=:par1) ORDER BY DayDate ASC",
         Parameter::CountryAndCurrency},
        {Table::RefinancingRate, &Tdm::mqryFederalFundsRate, "mqryFederalFundsRate",
         "SELECT id, mvalue, InProcent, DayDate, RefCountry, DateEdit, Source FROM tessarandb.tblfederalfundsrate "
         "where RefCountry=:par1 ORDER BY DayDate DESC",
         Parameter::Country},
        {Table::MinimumWage, &Tdm::mqryMinimumWage, "mqryMinimumWage",
         "SELECT id, RefCountry, DayDate, mValue, mValueInDay, mType, DateEdit, Source FROM tessarandb.tblminimumwage "
         "where RefCountry=:par1 ORDER BY DayDate ASC",
         Parameter::Country},
        {Table::InflationIndex, &Tdm::mqryInflationIndex, "mqryInflationIndex",
         "SELECT id, mvalue, InProcent, DayDate, RefCountry, DateEdit, Source FROM tessarandb.tblinflationindex "
         "where RefCountry=:par1 ORDER BY DayDate ASC",
         Parameter::Country},
        {Table::VAT, &Tdm::mqryVAT, "mqryVAT",
         "SELECT id, mvalue, Description, RefCountry, DateEdit, Source FROM tessarandb.tblvat "
         "where RefCountry=:par1 ORDER BY mvalue ASC",
         Parameter::Country},
        {Table::Countries, &Tdm::myqryCountry, "myqryCountry", nullptr, Parameter::None},
    };
    return kinds;
}

const DataKind &DataKind::of(StoreChange::Table table)
{
    for (const DataKind &kind : all())
        if (kind.table == table)
            return kind;
    return all().back();
}

StoreChange DataKind::changeOf(const Query &query) const
{
    switch (parameter) {
    case Parameter::CountryAndCurrency:
        // Rates read both parameters, par2 as the from side and par1 as the to side, matching
        // FromCurrency=:par2 and ToCurrency=:par1 in the statement.
        return StoreChange::rates(query.param(FromCurrencyParameter).toInt(), query.param(CurrencyParameter).toInt());
    case Parameter::Country:
        return StoreChange::dated(table, query.param(CountryParameter).toString());
    case Parameter::None:
        break;
    }
    // The country list, Parameter::None, announces a change to the countries.
    return StoreChange::countries();
}
