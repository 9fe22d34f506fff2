#pragma once

#include <QByteArray>
#include <QPalette>
#include <QString>

// A skin: the palette and the Qt style sheet it gives the whole program, read from skin data.
//
// Skin data is what the resource /DXSKINS/SKIN of a skin library holds from its start
// bytes on (bytes before them are skipped):
//
//   06 00 00 00 64 78 53 6B 69 6E   the signature: a 32-bit length 6 and "dxSkin"
//   UTF-8 text in INI form:
//     [Skin]
//     Name=Blue                     the name the installer registers the skin under
//     [Palette]                     colours for every colour group, one role a line:
//     Window=#D6E3F7                a QPalette::ColorRole name (case-blind) = a colour as
//     ButtonText=black              QColor reads it (#RGB, #RRGGBB, #AARRGGBB, an SVG name)
//     [Palette.Disabled]            optional, colours of one group only (also
//     Text=#8C8C8C                  Palette.Active, Palette.Inactive)
//     [StyleSheet]                  the last section: every line after this one, verbatim,
//     QMenuBar { background: ... }  is the style sheet
//
// Roles a skin does not name keep the Fusion style's own colours. Lines beginning with ";"
// are comments in the INI part only; the style sheet has /* */ comments.
struct SkinData
{
    QString name;
    QPalette palette; // only the roles the skin names are set (see QPalette::resolveMask)
    QString styleSheet;

    // The ten bytes skin data begins with.
    static QByteArray signature();

    // The first offset of `resource` whose byte is 6 and whose byte four places further on
    // is 0x64 ("d"), or -1 when there is none.
    static qsizetype startIn(const QByteArray &resource);

    // Reads skin data that begins at its signature. Checks all of it: the signature, UTF-8,
    // the name, every palette entry and the style sheet's structure. Throws TessaranError
    // saying what is wrong.
    static SkinData read(const QByteArray &data);
};
