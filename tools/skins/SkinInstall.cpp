/*
 * Copies skin files into the user's skins folder, registers each one under its skin name, and
 * undoes that registration. installSkins works out every name with CheckedSkinName before it
 * copies anything, so a throw from that check stops the run before any file is written. Each file
 * is then read whole, written with writeWhole and recorded as a name-to-file-name value under
 * skinsKey().
 */
#include "tools/skins/SkinInstall.h"

#include "settings/SkinFolders.h"
#include "tools/skins/SkinPack.h"
#include "settings/SkinRegistration.h"
#include "settings/SkinsRegistry.h"
#include "platform/TessaranError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {

struct Checked
{
    QString file;
    QString name;
};

} // namespace

QStringList installSkins(const QStringList &files)
{
    QList<Checked> skins;
    for (const QString &file : files)
        skins.append({file, CheckedSkinName(file)});

    RegistryKey key = skinsKey();
    QStringList names;
    for (const Checked &skin : skins) {
        const QString fileName = QFileInfo(skin.file).fileName();
        QFile in(skin.file);
        if (!in.open(QIODevice::ReadOnly))
            throw TessaranError(QStringLiteral("Cannot read \"%1\": %2").arg(skin.file, in.errorString()));
        writeWhole(QDir(SkinFolders::user()).filePath(fileName), in.readAll());
        key.writeString(skin.name, fileName);
        names.append(skin.name);
    }
    return names;
}

void uninstallSkin(const QString &name)
{
    const std::optional<QString> fileName = registeredSkinFile(name);
    if (!fileName)
        throw TessaranError(QStringLiteral("No skin \"%1\" is registered").arg(name));
    RegistryKey key = skinsKey();
    key.deleteValue(name);
    // Several names can point to one file, so the file is removed only when no remaining
    // registration names it.
    for (const QString &other : key.valueNames()) {
        if (registeredSkinFile(other) == fileName)
            return;
    }
    if (SkinFolders::isPlainFileName(*fileName))
        QFile::remove(QDir(SkinFolders::user()).filePath(*fileName));
}
