/*
 * Splits text into CSV records in one pass driven by two flags. quoted marks being inside quotes,
 * and wasQuoted allows only a separator or line end after a closing quote. line and rowLine count
 * physical lines, so each record carries the line it starts on even when quoted fields span
 * several. rows is records with the default comma, keeping only the fields.
 */
#include "csv/CsvTable.h"

#include "platform/TessaranError.h"

namespace CsvTable {

QList<Record> records(QStringView text, QChar separator)
{
    QList<Record> result;
    QStringList row;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the current field was quoted: only a separator may follow
    int line = 1;
    // The first line of the record being built; endRow moves it to the line after the current one.
    int rowLine = 1;
    const auto endField = [&] {
        row << field;
        field.clear();
        wasQuoted = false;
    };
    const auto endRow = [&] {
        endField();
        // A row of one empty field is a blank line and is dropped; a row such as "," with two
        // empty fields is kept.
        if (row.size() > 1 || !row.first().isEmpty())
            result << Record{rowLine, row};
        row.clear();
        rowLine = line + 1;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote adds one literal quote; a single one closes the field.
            if (c == u'"' && i + 1 < size && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
                wasQuoted = true;
            } else {
                // Line breaks inside a quoted field stay in the field and are still counted, so
                // later records keep their true line.
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == separator) {
            endField();
        } else if (c == u'\n' || (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')) {
            // A CRLF is taken as one break. A lone CR not before LF reaches the plain-text branch
            // and stays in the field.
            if (c == u'\r')
                ++i;
            endRow();
            ++line;
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = true;
        } else if (c == u'"' || wasQuoted) {
            // Reached for a quote in the middle of an unquoted field, or for text after a closing
            // quote as in "a"b.
            throw TessaranError(QStringLiteral("line %1 is not CSV: a quote stands inside a field").arg(line));
        } else {
            // Runs of plain characters are copied at once: most fields hold nothing else.
            qsizetype end = i + 1;
            while (end < size) {
                const QChar next = text.at(end);
                if (next == separator || next == u'\n' || next == u'\r' || next == u'"')
                    break;
                ++end;
            }
            field += text.mid(i, end - i);
            // The loop's ++i then moves onto the character that stopped the run.
            i = end - 1;
        }
    }
    // The message names the line where the unfinished record started.
    if (quoted)
        throw TessaranError(QStringLiteral("line %1 is not CSV: a quoted field does not end").arg(rowLine));
    // The last record needs no trailing newline; after one, the empty row left is dropped by
    // endRow.
    endRow();
    return result;
}

QList<QStringList> rows(const QString &text)
{
    QList<QStringList> result;
    for (const Record &record : records(text))
        result << record.fields;
    return result;
}

} // namespace CsvTable
