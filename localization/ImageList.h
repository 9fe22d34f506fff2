#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSize>

#include <functional>

// A list of equally sized images addressed by index (language flags, country flags).
// Widgets take their icons from it; it owns nothing but the icons.
class ImageList : public QObject
{
    Q_OBJECT
public:
    explicit ImageList(QObject *parent = nullptr);

    QSize imageSize() const { return m_size; }
    void setImageSize(const QSize &size);

    int count() const { return int(m_icons.size()); }
    void clear();
    // Adds the image scaled to the image size; returns its index.
    int add(const QImage &image);
    // The same for an image made (by `image`) when its icon is first painted.
    int addDeferred(const std::function<QImage()> &image);
    // The icon at index, or an empty icon when there is none.
    QIcon icon(int index) const;

private:
    static QImage sized(const QImage &image, const QSize &size);

    QSize m_size{16, 16};
    QList<QIcon> m_icons;
};
