#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QSize>

#include <functional>

// An icon of a known size whose image is made when the icon is first painted: the
// country selector holds some 250 flags, and decoding them all would delay the
// window's first paint while only one shows.
class DeferredIconEngine : public QIconEngine
{
public:
    DeferredIconEngine(const QSize &size, std::function<QImage()> make);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QIconEngine *clone() const override;

private:
    // The icon of the made image, made on the first call.
    QIcon &made();

    QSize m_size;
    std::function<QImage()> m_make;
    QIcon m_made;
};
