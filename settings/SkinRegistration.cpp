/*
 * Checks skin library files with a short-lived SkinLoader, and on a first start registers the
 * shipped ones under the names their skin data gives.
 */
#include "settings/SkinRegistration.h"

#include "settings/SkinFolders.h"
#include "settings/SkinLoader.h"
#include "settings/SkinsRegistry.h"
#include "platform/TessaranError.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPair>

QString CheckedSkinName(const QString &file)
{
    // A loader of its own, whose library is unregistered when the loader is destroyed on return or
    // throw.
    SkinLoader loader;
    // The file name serves as the skin name in any problem sentence, since the real name is known
    // only after reading.
    const SkinChoice choice = loader.loadFile(QFileInfo(file).fileName(), file);
    if (choice.look != SkinChoice::Look::Skinned)
        throw TessaranError(choice.problem);
    return choice.skin.name;
}

void RegisterShippedSkins()
{
    const QString shipped = SkinFolders::shippedPath();
    if (shipped.isEmpty())
        return;
    RegistryKey key = skinsKey();
    // Any value at all, whether a string or not, counts as a user who has skins.
    if (!key.valueNames().isEmpty())
        return;
    const QDir folder(shipped);
    QList<QPair<QString, QString>> skins; // name, file name
    // All shipped files are checked before anything is written, so a throw from CheckedSkinName
    // leaves the registry untouched.
    for (const QString &fileName : folder.entryList({QStringLiteral("*.rcc")}, QDir::Files, QDir::Name))
        skins.append({CheckedSkinName(folder.filePath(fileName)), fileName});
    for (const auto &[name, fileName] : skins)
        key.writeString(name, fileName);
}
