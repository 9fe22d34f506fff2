#pragma once

#include <QByteArray>
#include <QString>

// The text of a CSV file: UTF-8 with or without a byte-order mark, or UTF-16 with one
// (a spreadsheet's "Unicode text"). Text in a legacy code page such as windows-1251
// cannot be told from other code pages with certainty, so it is refused, naming the
// first line that is not UTF-8, rather than read as something it may not be.
namespace CsvText {

// Throws TessaranError for a file that is not text of these encodings.
QString decode(const QByteArray &bytes);

// Reads the file and decodes it; throws TessaranError naming the file.
QString readFile(const QString &path);

// Writes the bytes to the file, replacing it whole or not at all; throws TessaranError
// naming the file.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace CsvText
