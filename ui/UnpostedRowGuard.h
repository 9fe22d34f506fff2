#pragma once

#include <QObject>

class Query;
class QAbstractItemView;

// A row inserted in place in a grid (the country list in developer mode) lives only
// while the user stays on it: Escape, moving to another row or leaving the grid cancels
// it unless it was posted (Enter in its editor), so a half-made row never stands in
// the way of a later command.
class UnpostedRowGuard : public QObject
{
    Q_OBJECT

public:
    UnpostedRowGuard(QAbstractItemView *view, Query *query, QObject *parent);

    // Cancels the inserted row, if there is one.
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusChanged(QWidget *old, QWidget *now);

    QAbstractItemView *m_view;
    Query *m_query;
};
