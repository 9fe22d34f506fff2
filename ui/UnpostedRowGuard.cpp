#include "ui/UnpostedRowGuard.h"

#include "store/Query.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Keys that move the grid's current row.
bool movesRow(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

UnpostedRowGuard::UnpostedRowGuard(QAbstractItemView *view, Query *query, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_query(query)
{
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &UnpostedRowGuard::focusChanged);
}

void UnpostedRowGuard::cancel()
{
    if (m_query->state() == Query::State::Insert)
        m_query->Cancel();
}

bool UnpostedRowGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Cancelled before the grid handles the event, so that the move finds no row to post.
    if (m_query->state() != Query::State::Insert)
        return QObject::eventFilter(watched, event);
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            cancel();
            return true;
        }
        if (movesRow(key))
            cancel();
    } else if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex index = m_view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (index.row() != m_query->RecNo())
            cancel();
    }
    return QObject::eventFilter(watched, event);
}

void UnpostedRowGuard::focusChanged(QWidget *, QWidget *now)
{
    // The grid's own cell editor is part of the row; anything else is leaving it.
    if (now && now != m_view && !m_view->isAncestorOf(now))
        cancel();
}
