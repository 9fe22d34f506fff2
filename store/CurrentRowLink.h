#pragma once

#include <QObject>

class QItemSelectionModel;
class QueryTableModel;

// Keeps a view's current index and its query's current row in step: moving the view's
// current index moves RecNo, and Locate, First, setRecNo or a change of the rows move
// the view's current index. A move the query refuses (a pending change that cannot be
// written) puts the view back; the model's failed() carries the message.
class CurrentRowLink : public QObject
{
    Q_OBJECT

public:
    CurrentRowLink(QueryTableModel *model, QItemSelectionModel *selection, QObject *parent = nullptr);

private:
    void showRow(int row);

    QueryTableModel *const m_model;
    QItemSelectionModel *const m_selection;
};
