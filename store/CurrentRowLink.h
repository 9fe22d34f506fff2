#pragma once

#include <QObject>

class QAbstractProxyModel;
class QItemSelectionModel;
class QModelIndex;
class QueryTableModel;

// Keeps a view's current index and its query's current row in step: moving the view's
// current index moves RecNo, and Locate, First, setRecNo or a change of the rows move
// the view's current index. A move the query refuses (a pending change that cannot be
// written) puts the view back; the model's failed() carries the message. The view may
// show the query's model through a proxy (a sorted view): rows are mapped through it.
class CurrentRowLink : public QObject
{
    Q_OBJECT

public:
    CurrentRowLink(QueryTableModel *model, QItemSelectionModel *selection, QObject *parent = nullptr);

private:
    void showRow(int row);
    // The query's row of a view index, and the view index of a query row and column.
    int queryRow(const QModelIndex &shown) const;
    QModelIndex shownIndex(int row, int column) const;

    QueryTableModel *const m_model;
    QItemSelectionModel *const m_selection;
    QAbstractProxyModel *m_proxy = nullptr;
};
