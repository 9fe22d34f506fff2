/*
 * Lists the paths, relative to an install prefix, that an installation is expected to contain.
 * files() returns fixed entries for binaries, data, languages, help, skins, desktop metadata, the
 * manual page and the bus service file. It then appends one PNG icon path per entry of IconSizes,
 * built by iconFile.
 */
#pragma once

#include <QString>
#include <QStringList>

// The files an install puts below its prefix (cmake --install, the Debian package's /usr).
namespace InstalledLayout {

// AppId names the desktop entry, the metainfo file and every icon, so all of these change
// together.
inline const QString AppId = QStringLiteral("org.tessaran.Tessaran");
inline const QString ServiceFile = QStringLiteral("share/dbus-1/services/Tessaran.TesaranAutomation.service");

inline QString iconFile(int size)
{
    // The size fills both %1 places, so for size 48 this yields
    // share/icons/hicolor/48x48/apps/<AppId>.png.
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId);
}

inline const QList<int> IconSizes = {16, 32, 48, 64, 128, 256};

inline QStringList files()
{
    QStringList files = {
        QStringLiteral("bin/tessaran"),
        QStringLiteral("bin/tessaran-skins"),
        QStringLiteral("share/tessaran/create.sql"),
        QStringLiteral("share/tessaran/ToISOFromCBR.ini"),
        QStringLiteral("share/tessaran/langs/Russian.lng"),
        QStringLiteral("share/tessaran/langs/English.lng"),
        QStringLiteral("share/tessaran/langs/German.lng"),
        QStringLiteral("share/tessaran/langs/Ukrainian.lng"),
        QStringLiteral("share/tessaran/help/help.css"),
        QStringLiteral("share/tessaran/help/Russian/1.htm"),
        QStringLiteral("share/tessaran/help/English/1.htm"),
        QStringLiteral("share/Vorkanth/Skins/Blue.rcc"),
        QStringLiteral("share/Vorkanth/Skins/Dark.rcc"),
        QStringLiteral("share/Vorkanth/Skins/HighContrast.rcc"),
        QStringLiteral("share/applications/%1.desktop").arg(AppId),
        QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(AppId),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId),
        QStringLiteral("share/man/man1/tessaran.1"),
        ServiceFile,
    };
    // The six sizes add six PNG paths after the fixed entries.
    for (int size : IconSizes)
        files.append(iconFile(size));
    return files;
}

} // namespace InstalledLayout
