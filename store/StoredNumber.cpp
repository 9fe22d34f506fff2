/*
 * Writes a double as store text by rounding it through Currency.
 */
#include "store/StoredNumber.h"

#include "platform/Currency.h"

QString storedNumberText(double value)
{
    return Currency::fromDouble(value).toSqlText();
}
