#pragma once

#include <QByteArray>
#include <QString>

// Skin data made from a skin's sources: `folder`/skin.ini (the [Skin] and [Palette...]
// sections) and `folder`/style.qss (the style sheet), checked as the program reads it.
// Throws TessaranError naming the fault.
QByteArray packSkin(const QString &folder);

// Writes `data` to `file` in one step (a temporary file renamed). Throws TessaranError.
void writeWhole(const QString &file, const QByteArray &data);
