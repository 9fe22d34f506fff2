#include "store/DataKind.h"

#include "store/Tdm.h"

const QList<DataKind> &DataKind::all()
{
    using Table = StoreChange::Table;
    static const QList<DataKind> kinds = {
        {Table::ExchangeRates, &Tdm::mqryExchangeRate, Parameter::CountryAndCurrency},
        {Table::RefinancingRate, &Tdm::mqryFederalFundsRate, Parameter::Country},
        {Table::MinimumWage, &Tdm::mqryMinimumWage, Parameter::Country},
        {Table::InflationIndex, &Tdm::mqryInflationIndex, Parameter::Country},
        {Table::VAT, &Tdm::mqryVAT, Parameter::Country},
        {Table::Countries, &Tdm::myqryCountry, Parameter::None},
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
