#include "StoredNumber.h"

#include "Currency.h"

QString storedNumberText(double value)
{
    return Currency::fromDouble(value).toSqlText();
}
