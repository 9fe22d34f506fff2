#include "localization/ImageList.h"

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

int ImageList::add(const QImage &image)
{
    const QImage sized = image.size() == m_size
        ? image
        : image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_icons.append(QIcon(QPixmap::fromImage(sized)));
    return count() - 1;
}

QIcon ImageList::icon(int index) const
{
    return index >= 0 && index < count() ? m_icons.at(index) : QIcon();
}
