#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Character-separated values as RFC 4180 writes them: a field in double quotes may
// hold separators, line breaks and doubled quotes (""), lines end with LF or CRLF.
namespace CsvTable {

// One record of the text and the line it starts on (from 1).
struct Record
{
    int line;
    QStringList fields;
};

// The records of the text, fields split at `separator`; an empty line is no record.
// Throws TessaranError naming the line for a quoted field that does not end or a
// quote inside an unquoted field.
QList<Record> records(QStringView text, QChar separator = QLatin1Char(','));

// The same, without the line numbers.
QList<QStringList> rows(const QString &text);

} // namespace CsvTable
