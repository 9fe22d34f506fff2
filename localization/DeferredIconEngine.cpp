/*
 * An icon engine that holds only a size and a function, and calls the function to make the image
 * the first time the icon is painted or a pixmap is asked for. The size and the list of sizes are
 * answered from the stored size, without making the image.
 */
#include "localization/DeferredIconEngine.h"

#include <QPainter>
#include <QPixmap>

DeferredIconEngine::DeferredIconEngine(const QSize &size, std::function<QImage()> make)
    : m_size(size), m_make(std::move(make))
{
}

QIcon &DeferredIconEngine::made()
{
    // The image is made once; later calls reuse the icon made from it.
    if (m_made.isNull())
        m_made = QIcon(QPixmap::fromImage(m_make()));
    return m_made;
}

void DeferredIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    made().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DeferredIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    // Never larger than the stored size: a 16×16 engine asked for 32×32 answers 16×16.
    return m_size.boundedTo(size);
}

QPixmap DeferredIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return made().pixmap(size, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return {m_size};
}

bool DeferredIconEngine::isNull()
{
    // Always not null, so the icon counts as present before its image has been made.
    return false;
}

QIconEngine *DeferredIconEngine::clone() const
{
    auto *copy = new DeferredIconEngine(m_size, m_make);
    // A copy taken after the image was made shares it instead of making it again.
    copy->m_made = m_made;
    return copy;
}
