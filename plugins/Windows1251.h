#pragma once

#include <QByteArray>
#include <QString>

// The Cyrillic code page windows-1251, which the bank declares for its answers. Decoded
// from a table of our own: Qt decodes it only when built with ICU.
namespace Windows1251 {

QString decode(const QByteArray &bytes);

} // namespace Windows1251
