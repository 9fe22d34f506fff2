/*
 * Splits CSV text in one pass with a scanner that is either inside or outside quotes. It builds
 * each field and row through the endField and endRow helpers. The line counter serves only the
 * error messages.
 */
#include "plugins/CsvTable.h"

#include "platform/TessaranError.h"

namespace CsvTable {

QList<QStringList> rows(const QString &text)
{
    QList<QStringList> result;
    QStringList row;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the current field was quoted: only a separator may follow
    // Line breaks inside quoted fields are counted too, so the number is the text's own line.
    int line = 1;
    const auto endField = [&] {
        row << field;
        field.clear();
        wasQuoted = false;
    };
    const auto endRow = [&] {
        endField();
        // A lone empty field is an empty line and is dropped; "," gives two empty fields and is
        // kept.
        if (row.size() > 1 || !row.first().isEmpty())
            result << row;
        row.clear();
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < size && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
                wasQuoted = true;
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u',') {
            endField();
        } else if (c == u'\n' || (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')) {
            if (c == u'\r')
                ++i;
            endRow();
            ++line;
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = true;
        } else if (c == u'"' || wasQuoted) {
            throw TessaranError(QStringLiteral("line %1 is not CSV: a quote stands inside a field").arg(line));
        } else {
            field += c;
        }
    }
    if (quoted)
        throw TessaranError(QStringLiteral("line %1 is not CSV: a quoted field does not end").arg(line));
    // Ends a last line that has no line break; text ending in a line break adds only an empty row,
    // which is dropped.
    endRow();
    return result;
}

} // namespace CsvTable
