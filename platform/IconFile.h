#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// The images of an icon file held in memory (a flag of the catalogue or of a language
// file): an ICO holds one image per size. The bytes may come from anybody (free SQL, a
// language file), so the directory of an ICO is read by this program, checked against
// the bounds below before any image is decoded, and each image is decoded on its own:
// a file beyond the bounds is refused whole, never decoded in part.
namespace IconFile {

// At most this many images in one ICO; a flag needs two.
constexpr int largestImageCount = 64;
// The largest side of one image, in pixels (the largest an ICO directory can state).
constexpr int largestSide = 256;
// The largest stored size of one image: a 256x256 image of 32 bits with its mask fits.
constexpr qint64 largestImageBytes = 512 * 1024;

struct Reading
{
    QList<QImage> images; // in file order; empty when refused
    QString refusal;      // why the bytes were refused ("it is not an icon file"); empty when read
};

// True when the bytes start as an ICO file does.
bool looksLikeIcon(const QByteArray &bytes);

// Every image of the bytes, in file order. An ICO is read within the bounds above; other
// kinds of image only when the format is not named, one image at most largestSide square.
// The format ("ico") may be named to refuse any other kind of image.
Reading read(const QByteArray &bytes, const char *format = nullptr);

// The images of read(); none for bytes that are refused.
QList<QImage> images(const QByteArray &bytes, const char *format = nullptr);

// All the images as one icon; an empty icon for bytes that are refused.
QIcon icon(const QByteArray &bytes);

// Of the images the one of the wanted size, else the first one; a null image when there is none.
QImage imageOfSize(const QList<QImage> &images, const QSize &wanted);
QImage imageOfSize(const QByteArray &bytes, const QSize &wanted, const char *format = nullptr);

} // namespace IconFile
