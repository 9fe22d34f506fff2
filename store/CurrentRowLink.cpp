#include "store/CurrentRowLink.h"

#include "store/QueryTableModel.h"

#include <QItemSelectionModel>

CurrentRowLink::CurrentRowLink(QueryTableModel *model, QItemSelectionModel *selection, QObject *parent)
    : QObject(parent), m_model(model), m_selection(selection)
{
    Q_ASSERT(selection->model() == model);
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            m_model->setCurrentRow(current.row());
    });
    connect(model, &QueryTableModel::currentRowChanged, this, &CurrentRowLink::showRow);
    // A reset clears the view's current index after the query has chosen its row.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { showRow(m_model->currentRow()); });
    showRow(model->currentRow());
}

void CurrentRowLink::showRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        m_selection->clearCurrentIndex();
        return;
    }
    if (m_selection->currentIndex().row() == row)
        return;
    const int column = qMax(0, m_selection->currentIndex().column());
    m_selection->setCurrentIndex(m_model->index(row, column),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
