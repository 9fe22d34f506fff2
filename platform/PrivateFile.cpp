#include "platform/PrivateFile.h"

#include "platform/TessaranError.h"

#include <QDir>
#include <QSaveFile>

namespace PrivateFile {

void write(const QString &file, const QByteArray &contents, const QString &what)
{
    const auto failed = [&](const QString &reason) {
        return TessaranError(QStringLiteral("cannot write %1 '%2' (%3)").arg(what, QDir::toNativeSeparators(file), reason));
    };
    // Unbuffered: a short write (full disk, file size limit) must show in the count written;
    // a buffered flush stops at a short write without reporting it, and commit would then
    // put a cut-off file in place of the old one. Without commit the temporary file goes.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw failed(out.errorString());
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw failed(out.errorString());
    const qint64 written = out.write(contents);
    if (written < 0)
        throw failed(out.errorString());
    if (written != contents.size())
        throw failed(QStringLiteral("only %1 of %2 bytes were written").arg(written).arg(contents.size()));
    if (!out.commit())
        throw failed(out.errorString());
}

} // namespace PrivateFile
