/*
 * Builds the list of folders that skin libraries are looked up in and finds a bare file name in
 * them. all() appends "Vorkanth/Skins" to each generic data location Qt reports, with the writable
 * one first, and then adds the shipped folder. find() first checks the name with isPlainFileName()
 * and then answers the first folder that holds a regular file of that name.
 */
#include "settings/SkinFolders.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString skinsBelow(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("Vorkanth/Skins"));
}

} // namespace

namespace SkinFolders {

QStringList all()
{
    QStringList folders;
    for (const QString &dataFolder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(skinsBelow(dataFolder));
    const QString shipped = shippedPath();
    // A shipped folder that already lies under an XDG data folder keeps its earlier place and is
    // not listed twice.
    if (!shipped.isEmpty() && !folders.contains(shipped))
        folders.append(shipped);
    return folders;
}

QString shippedPath()
{
    const QString share = ProgramFolder::installedSharePath();
    return share.isEmpty() ? QString() : skinsBelow(share);
}

QString user()
{
    return skinsBelow(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

bool isPlainFileName(const QString &fileName)
{
    // Both kinds of separator and NUL are refused, so a name like "../x" or "a\b" cannot be joined
    // onto a folder and reach past it.
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
           && !fileName.contains(u'/') && !fileName.contains(u'\\') && !fileName.contains(QChar(0));
}

std::optional<QString> find(const QString &fileName)
{
    if (!isPlainFileName(fileName))
        return std::nullopt;
    for (const QString &folder : all()) {
        const QFileInfo file(QDir(folder).filePath(fileName));
        // isFile() is false for folders and missing entries, so a folder that has the skin's name
        // in an earlier location does not stop the search.
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return std::nullopt;
}

} // namespace SkinFolders
