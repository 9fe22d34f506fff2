#pragma once

#include <QByteArray>
#include <QString>

// Country flags as the catalogue stores them: an ICO file holding a 16x16 and a
// 32x32 image, each PNG-compressed.
namespace FlagIcon {

// Reads an .ico, .png or .svg file (or any other image Qt reads) and makes the flag
// of it: each size drawn from the sharpest source, centred on a transparent square.
// Throws TessaranError when the file cannot be read as an image.
QByteArray fromImageFile(const QString &fileName);

} // namespace FlagIcon
