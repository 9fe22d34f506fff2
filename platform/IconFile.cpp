#include "IconFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>

namespace IconFile {

QList<QImage> images(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    QList<QImage> found;
    for (int i = 0, count = qMax(1, reader.imageCount()); i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (!image.isNull())
            found << image;
    }
    return found;
}

QIcon icon(const QByteArray &bytes)
{
    QIcon icon;
    for (const QImage &image : images(bytes))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QImage imageOfSize(const QByteArray &bytes, const QSize &wanted, const char *format)
{
    const QList<QImage> all = images(bytes, format);
    for (const QImage &image : all) {
        if (image.size() == wanted)
            return image;
    }
    return all.isEmpty() ? QImage() : all.first();
}

} // namespace IconFile
