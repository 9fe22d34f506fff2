/*
 * Holds icons in the order they were added and returns them by index. Images added directly are
 * scaled at once; deferred ones are scaled when their image is first made.
 */
#include "localization/ImageList.h"

#include "localization/DeferredIconEngine.h"

#include <QImage>
#include <QPixmap>

ImageList::ImageList(QObject *parent) : QObject(parent) {}

void ImageList::setImageSize(const QSize &size)
{
    m_size = size;
}

void ImageList::clear()
{
    m_icons.clear();
}

QImage ImageList::sized(const QImage &image, const QSize &size)
{
    // The aspect ratio is not kept: a 20×14 image becomes exactly 16×16.
    return image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int ImageList::add(const QImage &image)
{
    m_icons.append(QIcon(QPixmap::fromImage(sized(image, m_size))));
    return count() - 1;
}

int ImageList::addDeferred(const std::function<QImage()> &image)
{
    // The size is captured now, so a later setImageSize leaves icons already added at the size
    // they were added with.
    const QSize size = m_size;
    m_icons.append(QIcon(new DeferredIconEngine(size, [image, size] { return sized(image(), size); })));
    return count() - 1;
}

QIcon ImageList::icon(int index) const
{
    // Any index outside the list, negative ones included, gives a null icon.
    return index >= 0 && index < count() ? m_icons.at(index) : QIcon();
}
