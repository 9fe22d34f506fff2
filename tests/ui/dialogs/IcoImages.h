#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QList>

// The images of an ICO file's bytes, as Qt's reader sees them, in file order.
inline QList<QImage> icoImages(const QByteArray &ico)
{
    QByteArray bytes = ico;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QList<QImage> result;
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        result << reader.read();
    }
    return result;
}
