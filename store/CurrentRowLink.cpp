/*
 * Links a selection model's current index and a QueryTableModel's current row in both directions.
 * Moves in the view reach setCurrentRow() through queryRow(). The model's row changes, resets and
 * layout changes come back through showRow(), which maps the row with shownIndex().
 */
#include "store/CurrentRowLink.h"

#include "store/QueryTableModel.h"

#include <QAbstractProxyModel>
#include <QItemSelectionModel>

CurrentRowLink::CurrentRowLink(QueryTableModel *model, QItemSelectionModel *selection, QObject *parent)
    : QObject(parent), m_model(model), m_selection(selection)
{
    if (selection->model() != model) {
        // The selection's model is either the query model itself or a proxy over it.
        m_proxy = qobject_cast<QAbstractProxyModel *>(const_cast<QAbstractItemModel *>(selection->model()));
        Q_ASSERT(m_proxy && m_proxy->sourceModel() == model);
    }
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // An invalid index, as after clearCurrentIndex(), is not passed on, so clearing the view
        // never moves the query.
        if (current.isValid())
            m_model->setCurrentRow(queryRow(current));
    });
    connect(model, &QueryTableModel::currentRowChanged, this, &CurrentRowLink::showRow);
    // A reset clears the view's current index after the query has chosen its row; a
    // proxy resets after its source.
    connect(selection->model(), &QAbstractItemModel::modelReset, this, [this] { showRow(m_model->currentRow()); });
    // A sorted view moves its rows: the current row keeps its record.
    connect(selection->model(), &QAbstractItemModel::layoutChanged, this, [this] { showRow(m_model->currentRow()); });
    showRow(model->currentRow());
}

int CurrentRowLink::queryRow(const QModelIndex &shown) const
{
    return m_proxy ? m_proxy->mapToSource(shown).row() : shown.row();
}

QModelIndex CurrentRowLink::shownIndex(int row, int column) const
{
    const QModelIndex source = m_model->index(row, column);
    return m_proxy ? m_proxy->mapFromSource(source) : source;
}

void CurrentRowLink::showRow(int row)
{
    // A row out of range, such as -1 for an empty result, clears the view's current index.
    if (row < 0 || row >= m_model->rowCount()) {
        m_selection->clearCurrentIndex();
        return;
    }
    const QModelIndex current = m_selection->currentIndex();
    // Stopping here when the view already shows the row keeps the two signals from echoing each
    // other.
    if (current.isValid() && queryRow(current) == row)
        return;
    // Keeps the view's current column. Without a current index, column() is -1, so column 0 is
    // used.
    const QModelIndex shown = shownIndex(row, qMax(0, current.column()));
    if (!shown.isValid())
        return;
    m_selection->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
