/*
 * Turns an image file into the flag form the catalogue stores. An SVG is rendered directly at each
 * size. Any other file is read into all of its images, and for each size the sharpest one is
 * chosen and centred on a transparent square. The squares are then PNG-compressed and packed into
 * one ICO file. Every failure goes through refuse, which throws TessaranError naming the file in
 * native form.
 */
#include "ui/dialogs/FlagIcon.h"

#include "platform/IconFile.h"
#include "platform/TessaranError.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <array>

namespace FlagIcon {

namespace {

// These are the sides of the flag's images; icoFile writes them in this order.
constexpr std::array<int, 2> Sizes = {16, 32};

[[noreturn]] void refuse(const QString &fileName, const QString &reason)
{
    throw TessaranError(QStringLiteral("Cannot load the flag from %1: %2").arg(QDir::toNativeSeparators(fileName), reason));
}

// The image drawn to fit a transparent square of the side, centred.
QImage fitted(const QImage &image, int side)
{
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    const QImage scaled = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&square);
    // The scaled image is centred on the square. For example, a 64x32 image at side 32 scales to
    // 32x16 and is drawn at (0, 8), leaving transparent bands above and below.
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    return square;
}

QImage renderedSvg(QSvgRenderer &svg, int side)
{
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    QSize drawn = svg.defaultSize();
    // An SVG without a default size is drawn to fill the whole square.
    if (drawn.isEmpty())
        drawn = QSize(side, side);
    drawn.scale(side, side, Qt::KeepAspectRatio);
    QPainter painter(&square);
    svg.render(&painter, QRectF((side - drawn.width()) / 2.0, (side - drawn.height()) / 2.0, drawn.width(), drawn.height()));
    return square;
}

// Every image of the file (an icon holds several sizes). An icon is read by the reader
// that bounds the number and size of its images.
QList<QImage> imagesOf(const QString &fileName)
{
    QFile file(fileName);
    // peek leaves the six bytes in the file, so readAll below still gets the whole icon. A file
    // that fails to open falls through to QImageReader, whose error text is then reported.
    if (file.open(QIODevice::ReadOnly) && IconFile::looksLikeIcon(file.peek(6))) {
        // This is the largest icon the reader accepts: a 6-byte header plus, for each image, a
        // 16-byte directory entry and the image bytes. A larger file is refused before any of it
        // is read.
        constexpr qint64 largestIcon = 6 + IconFile::largestImageCount * (16 + IconFile::largestImageBytes);
        if (file.size() > largestIcon)
            refuse(fileName, QStringLiteral("the icon file takes more than %1 bytes").arg(largestIcon));
        const IconFile::Reading icon = IconFile::read(file.readAll(), "ico");
        if (!icon.refusal.isEmpty())
            refuse(fileName, icon.refusal);
        return icon.images;
    }
    QImageReader reader(fileName);
    QList<QImage> images;
    // The first image is read before jumping, so a single-image file yields one image; a null
    // image ends the loop.
    do {
        QImage image = reader.read();
        if (image.isNull())
            break;
        images << image;
    } while (reader.jumpToNextImage());
    // An empty result throws, so later code always gets at least one image.
    if (images.isEmpty())
        refuse(fileName, reader.errorString());
    return images;
}

// The smallest image at least as large as the side, else the largest one.
QImage sharpestFor(const QList<QImage> &images, int side)
{
    const QImage *best = nullptr;
    for (const QImage &image : images) {
        const int own = qMax(image.width(), image.height());
        const int bestSide = best ? qMax(best->width(), best->height()) : 0;
        const bool large = own >= side;
        const bool bestLarge = bestSide >= side;
        // The first image is taken in any case. After that, an image at least as large as the side
        // wins over any smaller one, or over a larger one that is bigger still. While nothing is
        // that large, a bigger image wins. For example, with images of 16, 48 and 256 at side 32
        // the 48 is chosen; at side 64 with 16 and 48, the 48 is chosen.
        if (!best || (large && (!bestLarge || own < bestSide)) || (!large && !bestLarge && own > bestSide))
            best = &image;
    }
    // The list is never empty here, because imagesOf throws rather than return no images, so best
    // is set.
    return *best;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray icoFile(const QList<QImage> &images)
{
    QList<QByteArray> entries;
    for (const QImage &image : images)
        entries << png(image);
    QByteArray ico;
    QDataStream out(&ico, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // This is the ICO header: reserved 0, type 1 for an icon, and the image count.
    out << quint16(0) << quint16(1) << quint16(entries.size());
    // Image data starts after the header and all directory entries. With two images that is 6 + 16
    // * 2 = 38 bytes.
    quint32 offset = quint32(6 + 16 * entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        // Each directory entry holds width, height, no palette, a reserved byte, one plane, 32
        // bits per pixel, the PNG size and its offset. The single-byte width and height fit the 16
        // and 32 sides.
        out << quint8(images[i].width()) << quint8(images[i].height()) << quint8(0) << quint8(0) << quint16(1)
            << quint16(32) << quint32(entries[i].size()) << offset;
        offset += quint32(entries[i].size());
    }
    for (const QByteArray &entry : std::as_const(entries))
        out.writeRawData(entry.constData(), int(entry.size()));
    return ico;
}

} // namespace

QByteArray fromImageFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        refuse(fileName, QStringLiteral("the file does not exist"));
    QList<QImage> squares;
    // The choice between rendering and reading rests on the suffix alone, compared without regard
    // to case.
    if (QFileInfo(fileName).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgRenderer svg(fileName);
        if (!svg.isValid())
            refuse(fileName, QStringLiteral("the file is not a readable SVG image"));
        for (int side : Sizes)
            squares << renderedSvg(svg, side);
    } else {
        const QList<QImage> images = imagesOf(fileName);
        for (int side : Sizes)
            squares << fitted(sharpestFor(images, side), side);
    }
    return icoFile(squares);
}

} // namespace FlagIcon
