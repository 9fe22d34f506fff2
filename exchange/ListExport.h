#pragma once

#include "csv/CsvFormat.h"

#include <QList>
#include <QString>

class Query;

// A list as it is on screen, written as CSV: a header of the column captions, then one
// line per row in the query's order.
struct ExportColumn
{
    QString field;     // the query's field
    QString caption;   // the header's text
};

namespace ListExport {

QString csv(const Query &query, const QList<ExportColumn> &columns, const CsvFormat &format);

// Writes the text to the file in the format's encoding; throws TessaranError naming it.
void save(const QString &path, const QString &text, const CsvFormat &format);

} // namespace ListExport
