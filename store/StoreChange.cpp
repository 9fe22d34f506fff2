/*
 * Decides whether an announced write may change a shown list, by table and then by the country or
 * currencies the write names.
 */
#include "store/StoreChange.h"

bool StoreChange::touches(Table shown, const QString &shownCountry, int shownFrom, int shownTo) const
{
    if (table == Table::Anything)
        return true;
    if (table != shown)
        return false;
    // rates(3, 0) touches a list of the pair 3 to 7 but not one of 4 to 7.
    if (!countryId.isEmpty() && countryId != shownCountry)
        return false;
    if (fromCurrency != 0 && fromCurrency != shownFrom)
        return false;
    return toCurrency == 0 || toCurrency == shownTo;
}
