/*
 * Builds skin data from a folder's skin.ini and style.qss, and writes files in one step. packSkin
 * joins the signature, the ini text, a [StyleSheet] header and the sheet. It then reads the result
 * back with SkinData::read to show that it parses and returns the same sheet. Any failure is
 * thrown again with the folder's name added.
 */
#include "tools/skins/SkinPack.h"

#include "settings/SkinData.h"
#include "platform/TessaranError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QByteArray readWhole(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw TessaranError(QStringLiteral("Cannot read \"%1\": %2").arg(file, in.errorString()));
    return in.readAll();
}

} // namespace

QByteArray packSkin(const QString &folder)
{
    const QDir sources(folder);
    QByteArray ini = readWhole(sources.filePath(QStringLiteral("skin.ini")));
    const QByteArray sheet = readWhole(sources.filePath(QStringLiteral("style.qss")));
    // Without this, an ini that ends in "a=1" would give "a=1[StyleSheet]", and the section header
    // would not start its own line.
    if (!ini.endsWith('\n'))
        ini.append('\n');
    const QByteArray data = SkinData::signature() + ini + "[StyleSheet]\n" + sheet;
    try {
        // The sheet must come out as it went in: a [StyleSheet] line in skin.ini would cut it.
        if (SkinData::read(data).styleSheet != QString::fromUtf8(sheet))
            throw TessaranError(QStringLiteral("skin.ini must not hold a [StyleSheet] section"));
    } catch (const TessaranError &error) {
        throw TessaranError(QStringLiteral("The skin in \"%1\" is not sound: %2").arg(folder, error.message()));
    }
    return data;
}

void writeWhole(const QString &file, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    // A short write also counts as a failure. QSaveFile replaces the target only when commit
    // succeeds.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        throw TessaranError(QStringLiteral("Cannot write \"%1\": %2").arg(file, out.errorString()));
}
