/*
 * Turns icon bytes into a list of QImage, or refuses them whole with a reason. read sends bytes
 * that look like an ICO to readIcon, which checks the directory's count, each entry's stored size
 * and bounds, and the size the image's own header states. It then decodes each image separately by
 * wrapping it as a one-image ICO for QImageReader. Other bytes go to readOther unless a format is
 * named. images, icon and imageOfSize sit on top of read and drop the refusal text.
 */
#include "platform/IconFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace IconFile {

namespace {

// The header's three fields are two bytes each, read at offsets 0, 2 and 4. A directory entry
// takes 16 bytes, with the image's stored size at +8 and its offset at +12.
constexpr qint64 headerBytes = 6;
constexpr qint64 entryBytes = 16;

const uchar *at(const QByteArray &bytes, qint64 offset)
{
    return reinterpret_cast<const uchar *>(bytes.constData()) + offset;
}

Reading refused(const QString &reason)
{
    return {{}, reason};
}

// The pixel size an image's own header states (a PNG's IHDR, or a bitmap's header whose
// height counts the mask too); an invalid size when the header is cut short.
QSize statedSize(const QByteArray &image)
{
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    if (image.startsWith(pngSignature)) {
        // 24 bytes reach the end of the two big-endian 32-bit fields at offsets 16 and 20. Values
        // above INT_MAX are clamped so that a huge stated side still fails the largestSide check
        // instead of turning negative.
        if (image.size() < 24)
            return {};
        return {int(qMin<quint32>(qFromBigEndian<quint32>(at(image, 16)), INT_MAX)),
                int(qMin<quint32>(qFromBigEndian<quint32>(at(image, 20)), INT_MAX))};
    }
    if (image.size() < 12)
        return {};
    const qint32 width = qFromLittleEndian<qint32>(at(image, 4));
    const qint32 height = qFromLittleEndian<qint32>(at(image, 8));
    // A stated height of 64 means 32 image rows plus 32 mask rows, so it halves to 32. The sign is
    // dropped, and INT_MIN, which qAbs cannot negate, becomes INT_MAX.
    return {width, height == INT_MIN ? INT_MAX : qAbs(height) / 2};
}

// One image of an ICO as an ICO of its own, for Qt's reader.
QImage decodeEntry(const QByteArray &bytes, qint64 entry, const QByteArray &image)
{
    QByteArray single;
    single.reserve(headerBytes + entryBytes + image.size());
    // The wrapper is this six-byte header, then the source entry's first eight bytes, then the
    // image's own size, then an offset of 22 (6 + 16), so the image data follows straight after
    // the single entry.
    single.append("\0\0\1\0\1\0", headerBytes);
    single.append(bytes.constData() + entry, 8);
    char field[4];
    qToLittleEndian<quint32>(quint32(image.size()), field);
    single.append(field, 4);
    qToLittleEndian<quint32>(quint32(headerBytes + entryBytes), field);
    single.append(field, 4);
    single.append(image);
    QBuffer buffer(&single);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    return reader.read();
}

Reading readIcon(const QByteArray &bytes)
{
    const qint64 count = qFromLittleEndian<quint16>(at(bytes, 4));
    if (count == 0)
        return refused(QStringLiteral("it holds no image"));
    if (count > largestImageCount)
        return refused(QStringLiteral("it lists %1 images, more than the %2 an icon may hold")
                           .arg(count).arg(largestImageCount));
    // With count at most 64, the directory ends by byte 6 + 64 * 16 = 1030, so this one check
    // covers every entry read in the loop.
    if (bytes.size() < headerBytes + count * entryBytes)
        return refused(QStringLiteral("it is cut short in its list of images"));
    Reading reading;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 entry = headerBytes + i * entryBytes;
        const qint64 size = qFromLittleEndian<quint32>(at(bytes, entry + 8));
        const qint64 offset = qFromLittleEndian<quint32>(at(bytes, entry + 12));
        if (size > largestImageBytes)
            return refused(QStringLiteral("its image %1 takes %2 bytes, more than the %3 an image may take")
                               .arg(i + 1).arg(size).arg(largestImageBytes));
        // The test is written as size > size() - offset so no sum can overflow. Offset is checked
        // first, so the subtraction never goes negative.
        if (offset > bytes.size() || size > bytes.size() - offset)
            return refused(QStringLiteral("it is cut short: its image %1 lies beyond its end").arg(i + 1));
        const QByteArray image = bytes.mid(offset, size);
        const QSize stated = statedSize(image);
        // isEmpty also rejects a zero or negative width taken from a bitmap header.
        if (!stated.isValid() || stated.isEmpty())
            return refused(QStringLiteral("its image %1 has no readable size").arg(i + 1));
        if (stated.width() > largestSide || stated.height() > largestSide)
            return refused(QStringLiteral("its image %1 measures %2x%3 pixels, more than %4x%4")
                               .arg(i + 1).arg(stated.width()).arg(stated.height()).arg(largestSide));
        const QImage decoded = decodeEntry(bytes, entry, image);
        if (decoded.isNull())
            return refused(QStringLiteral("its image %1 cannot be read").arg(i + 1));
        reading.images << decoded;
    }
    return reading;
}

// Any other kind of image Qt reads: its first image, within the same size.
Reading readOther(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the header before read(), so an oversized image is refused without its
    // pixels being decoded.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return refused(QStringLiteral("it is not an image"));
    if (size.width() > largestSide || size.height() > largestSide)
        return refused(QStringLiteral("its image measures %1x%2 pixels, more than %3x%3")
                           .arg(size.width()).arg(size.height()).arg(largestSide));
    const QImage image = reader.read();
    if (image.isNull())
        return refused(QStringLiteral("its image cannot be read (%1)").arg(reader.errorString()));
    return {{image}, {}};
}

} // namespace

bool looksLikeIcon(const QByteArray &bytes)
{
    return bytes.size() >= headerBytes && qFromLittleEndian<quint16>(at(bytes, 0)) == 0
           && qFromLittleEndian<quint16>(at(bytes, 2)) == 1;
}

Reading read(const QByteArray &bytes, const char *format)
{
    if (looksLikeIcon(bytes))
        return readIcon(bytes);
    // Only whether a format is given matters here; its text is not compared.
    if (format)
        return refused(QStringLiteral("it is not an icon file"));
    return readOther(bytes);
}

QList<QImage> images(const QByteArray &bytes, const char *format)
{
    return read(bytes, format).images;
}

QIcon icon(const QByteArray &bytes)
{
    QIcon icon;
    for (const QImage &image : images(bytes))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QImage imageOfSize(const QList<QImage> &images, const QSize &wanted)
{
    for (const QImage &image : images) {
        if (image.size() == wanted)
            return image;
    }
    // An exact size wins; otherwise the first image in file order is used. For example, wanting
    // 16x16 from images of 32x32 and 48x48 gives the 32x32 one.
    return images.isEmpty() ? QImage() : images.first();
}

QImage imageOfSize(const QByteArray &bytes, const QSize &wanted, const char *format)
{
    return imageOfSize(images(bytes, format), wanted);
}

} // namespace IconFile
