#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where skin libraries are installed: "Vorkanth/Skins/" below the user's data folder
// ($XDG_DATA_HOME, default ~/.local/share) and then below each of the system's data
// folders ($XDG_DATA_DIRS, default /usr/local/share:/usr/share), searched in that order;
// last the skins an installed copy ships, beside its own data (shippedPath()).
namespace SkinFolders {

// Every skins folder, the user's first, whether or not it exists.
QStringList all();

// "Vorkanth/Skins/" in the share folder of an installed copy, where its shipped skins lie
// (also when that prefix is not in $XDG_DATA_DIRS); empty for a copy run from its build folder.
QString shippedPath();

// The user's skins folder, where the installer copies skins.
QString user();

// True for a bare file name: no folder part, not "." or "..", not empty. A registered file
// name must be one, so a registry entry cannot point outside the skins folders.
bool isPlainFileName(const QString &fileName);

// The first existing file `fileName` in the skins folders, or nothing.
std::optional<QString> find(const QString &fileName);

} // namespace SkinFolders
