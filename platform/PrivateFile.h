#pragma once

#include <QByteArray>
#include <QString>

// Files that hold passwords: written whole or not at all, readable by their owner alone.
namespace PrivateFile {

// Replaces `file` atomically with `contents`, mode 0600. Throws TessaranError
// "cannot write <what> '<file>' (<reason>)"; the file is then left as it was.
void write(const QString &file, const QByteArray &contents, const QString &what);

} // namespace PrivateFile
