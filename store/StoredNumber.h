#pragma once

#include <QString>

// The one rule for a floating value written to the store, by a bound parameter or a
// row change: every number column of the store holds an amount, so the value goes to
// the nearest ten-thousandth of its shortest decimal form, ties to even, as
// Currency::fromDouble does (0.00015 is stored as 0.0002, not as 0.00014999...).
// Throws for a value no amount can hold (infinite, not a number, out of range).
QString storedNumberText(double value);
