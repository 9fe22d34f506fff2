#pragma once

#include <QString>

// The main window's size, place and column widths, kept between runs as one text value
// ("WindowLayout") beside the five settings in settingsKeyPath(). The window writes and
// reads the text; this keeps it.

// The stored text, or an empty one when none is stored (a first start). Throws
// TessaranError when the registry cannot be read or the value is not a text.
QString LoadWindowLayout();

// Stores the text, creating the key when it is missing. Throws TessaranError when the
// registry cannot be written.
void SaveWindowLayout(const QString &layout);
