#pragma once

#include <QString>

// The localizer's key logs ("lang.CFG", "Untranslated.CFG"): UTF-8 text, one record
// a line, CR LF line ends, appended one line at a time.
// They belong in the work-mode language folder; when that cannot be written (an
// installed, read-only copy) they go to the user's writable program data folder,
// and when neither can be written the line is dropped with a warning, so that a
// lookup never fails for the sake of its log.
namespace KeyLog {

void appendLine(const QString &logFolder, const QString &fileName, const QString &line);

// Removes the log from both places it may lie.
void remove(const QString &logFolder, const QString &fileName);

// The log's path: where it lies now, else where the next line would go first.
QString locate(const QString &logFolder, const QString &fileName);

// The folder used when logFolder cannot be written.
QString fallbackFolder();

} // namespace KeyLog
