/*
 * Chooses the program's data folder. A folder set by setPath comes first, then share/tessaran when
 * it exists beside the executable, then the executable's own folder. writablePath reuses that
 * choice and uses it only when it is not an installed copy and is writable.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramFolder {

namespace {
QString &overridden()
{
    // An empty value means no folder has been set.
    static QString folder;
    return folder;
}

// The share folder as the install puts it, relative to the folder of the executable
// (TESSARAN_INSTALLED_SHARE, from the build's install folders).
QString shareBesideExecutable()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' + QStringLiteral(TESSARAN_INSTALLED_SHARE));
}

QString installedDataPath(const QString &share)
{
    return share + QStringLiteral("/tessaran");
}
} // namespace

QString installedSharePath()
{
    // A set folder hides any installed copy, so writablePath may write into that folder when it is
    // writable.
    if (!overridden().isEmpty())
        return {};
    const QString share = shareBesideExecutable();
    return QFileInfo(installedDataPath(share)).isDir() ? share : QString();
}

QString path()
{
    if (!overridden().isEmpty())
        return overridden();
    const QString share = installedSharePath();
    return share.isEmpty() ? QCoreApplication::applicationDirPath() : installedDataPath(share);
}

void setPath(const QString &folder)
{
    overridden() = QDir::cleanPath(folder);
}

QString writablePath()
{
    const QFileInfo program(path());
    if (installedSharePath().isEmpty() && program.isDir() && program.isWritable())
        return program.absoluteFilePath();
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QStringLiteral("/Tessaran"));
}

} // namespace ProgramFolder
