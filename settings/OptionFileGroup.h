#pragma once

#include <QList>
#include <QPair>
#include <QString>

// One group of a MariaDB option file ("[tessaran]" with its "key=value" lines), read and
// replaced with every other line of the file (other groups, comments, !include) kept as
// it is.
namespace OptionFileGroup {

// Options in the order they are written; an option without a value is "key" alone.
using Options = QList<QPair<QString, QString>>;

// The options of every [group] section of the text, quotes and escapes undone.
Options read(const QString &text, const QString &group);
// The text with the group's sections replaced by one holding options: where the first
// one stood, or appended when the text has none.
QString replaced(const QString &text, const QString &group, const Options &options);

// The same on a file: a missing file reads as empty and is created; the written file is
// the user's alone (mode 0600). Throws TessaranError naming the file when it cannot be
// read or written.
Options readFile(const QString &file, const QString &group);
void writeFile(const QString &file, const QString &group, const Options &options);

// The user's own option file, ~/.my.cnf.
QString userFile();

} // namespace OptionFileGroup
