#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>

// The images of an icon file held in memory (a flag of the catalogue or of a language
// file): an ICO holds one image per size.
namespace IconFile {

// Every image of the bytes, in file order; none for bytes that hold no image. The format
// ("ico") may be named to refuse any other kind of image.
QList<QImage> images(const QByteArray &bytes, const char *format = nullptr);

// All the images as one icon; an empty icon for bytes that hold no image.
QIcon icon(const QByteArray &bytes);

// The image of the wanted size, else the first one; a null image when there is none.
QImage imageOfSize(const QByteArray &bytes, const QSize &wanted, const char *format = nullptr);

} // namespace IconFile
