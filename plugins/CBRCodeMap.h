#pragma once

#include <QString>

// The currency code map ToISOFromCBR.ini in the program folder: section "Currency",
// entry = ISO 4217 numeric code in decimal without leading zeros, value = the bank's
// own code of that currency.
namespace CBRCodeMap {

// The value "000", read or given for a missing file, section or entry, marks a
// currency the bank does not publish.
inline const QString Unsupported = QStringLiteral("000");

QString filePath();
// The bank's code of the currency, spaces and control characters around it removed;
// Unsupported when there is none or it is empty. Throws TessaranError for a file that is
// not UTF-8, ASCII or Windows-1251 (UTF-16), naming it.
QString bankCode(int numericCode);

} // namespace CBRCodeMap
