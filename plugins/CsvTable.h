#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated values as RFC 4180 writes them: a field in double quotes may hold
// commas, line breaks and doubled quotes (""), lines end with LF or CRLF.
namespace CsvTable {

// The rows of the text, each a list of its fields; an empty line is no row. Throws
// TessaranError for a quoted field that does not end or a quote inside an unquoted field.
QList<QStringList> rows(const QString &text);

} // namespace CsvTable
