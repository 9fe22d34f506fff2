/*
 * Writes a query's rows as CSV text under a header of captions, and saves text to a file. csv
 * first resolves every requested field to its index, then builds each line through CsvWriter, with
 * each cell formatted by the CsvFormat; save encodes the text by that same format.
 */
#include "exchange/ListExport.h"

#include "csv/CsvText.h"
#include "csv/CsvWriter.h"
#include "platform/TessaranError.h"
#include "store/Query.h"

namespace ListExport {

namespace {

// A stored value as a cell: decimals as exact amounts, whatever form the row holds them in.
QVariant cellValue(const FieldDef &def, const QVariant &value)
{
    // Null values, values already held as Currency, and fields that are not decimals pass through
    // unchanged.
    if (def.kind != FieldDef::Kind::Decimal || value.isNull() || value.metaType() == QMetaType::fromType<Currency>())
        return value;
    bool ok = false;
    const Currency amount = Currency::fromDecimalText(value.toString(), &ok);
    // A decimal with more than four places, or text Currency cannot read, goes out as a double
    // instead.
    return ok && def.decimals <= 4 ? QVariant::fromValue(amount) : QVariant(value.toDouble());
}

} // namespace

// Every field is looked up before any text is built, so an unknown field throws and no partial
// text is returned. With no rows the text is the header line alone.
QString csv(const Query &query, const QList<ExportColumn> &columns, const CsvFormat &format)
{
    QList<int> indexes;
    QStringList header;
    for (const ExportColumn &column : columns) {
        const int index = query.fieldIndex(column.field);
        if (index < 0)
            throw TessaranError(QStringLiteral("Field '%1' not found").arg(column.field));
        indexes << index;
        header << column.caption;
    }
    QString text = CsvWriter::line(header, format.separator);
    // One list is reused for every row and cleared first, so cells never carry over between rows.
    QStringList cells;
    for (int row = 0; row < query.rowCount(); ++row) {
        cells.clear();
        for (const int index : indexes)
            cells << format.cellText(cellValue(query.fieldDef(index), query.rowValue(row, index)));
        text += CsvWriter::line(cells, format.separator);
    }
    return text;
}

void save(const QString &path, const QString &text, const CsvFormat &format)
{
    CsvText::writeFile(path, format.encode(text));
}

} // namespace ListExport
