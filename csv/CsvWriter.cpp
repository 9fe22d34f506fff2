#include "csv/CsvWriter.h"

namespace CsvWriter {

QString field(const QString &text, QChar separator)
{
    // Blanks at an edge are quoted too: a spreadsheet trims them from a bare field.
    const bool needsQuotes = text.contains(separator) || text.contains(u'"') || text.contains(u'\n')
                             || text.contains(u'\r')
                             || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString line(const QStringList &fields, QChar separator)
{
    QString result;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            result += separator;
        result += field(fields.at(i), separator);
    }
    result += QLatin1String("\r\n");
    return result;
}

} // namespace CsvWriter
