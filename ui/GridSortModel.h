#pragma once

#include <QSortFilterProxyModel>

class QueryTableModel;

// A grid's rows as the user sorted them by clicking a column header: by the stored
// values (days as days, amounts as numbers, texts in the current language's collation).
// Unsorted it shows the store's order; the store's query keeps its order either way.
class GridSortModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    GridSortModel(QueryTableModel *source, QObject *parent);

    QueryTableModel *records() const { return m_records; }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QueryTableModel *const m_records;
};
