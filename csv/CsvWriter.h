#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Writing character-separated values as RFC 4180 does: a field holding the separator,
// a double quote, a line break or edge blanks is quoted, its quotes doubled; a line
// ends with CRLF.
namespace CsvWriter {

QString field(const QString &text, QChar separator);
QString line(const QStringList &fields, QChar separator);

} // namespace CsvWriter
