/*
 * Adds per-view column captions to a query table model. setCaption stores each caption under its
 * lower-cased field name and asks every header to redraw. headerData looks up the column's field
 * name there before falling back to the base model's header. The static overload finds the model
 * behind a view's optional proxy.
 */
#include "ui/GridModel.h"

#include <QAbstractProxyModel>
#include <QTableView>

GridModel::GridModel(Query *query, QObject *parent)
    : QueryTableModel(query, parent)
{
}

void GridModel::setCaption(const QString &field, const QString &caption)
{
    // Lower-casing here and in headerData makes the lookup ignore case, so a caption set for
    // "DayDate" also serves a field named "daydate".
    m_captions.insert(field.toLower(), caption);
    // With no columns, the range 0..-1 would be empty, so no change is announced.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < query()->FieldCount()) {
        const auto caption = m_captions.constFind(query()->fieldDef(section).name.toLower());
        if (caption != m_captions.constEnd())
            return *caption;
    }
    return QueryTableModel::headerData(section, orientation, role);
}

void GridModel::setCaption(QTableView *view, const QString &field, const QString &caption)
{
    // A bound grid shows a GridSortModel, so one proxy layer is unwrapped. An unbound view gives
    // null, qobject_cast returns null, and nothing is set.
    QAbstractItemModel *shown = view->model();
    if (auto *sorted = qobject_cast<QAbstractProxyModel *>(shown))
        shown = sorted->sourceModel();
    if (auto *model = qobject_cast<GridModel *>(shown))
        model->setCaption(field, caption);
}
