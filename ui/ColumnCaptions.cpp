/*
 * An identity proxy that replaces the horizontal display headers with captions keyed by the
 * query's field names, while rows and values pass through unchanged. headerData maps a section
 * straight to the query's field index, so setSource must be given a query whose field order
 * matches the model's columns.
 */
#include "ColumnCaptions.h"

#include "Query.h"

#include <QTableView>

ColumnCaptions::ColumnCaptions(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

void ColumnCaptions::setSource(Query *query, QAbstractItemModel *model)
{
    m_query = query;
    setSourceModel(model);
}

void ColumnCaptions::setCaption(const QString &field, const QString &caption)
{
    // Lower-case keys make the match ignore case, and a second caption for the same field replaces
    // the first. The signal lets views repaint the header.
    m_captions.insert(field.toLower(), caption);
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant ColumnCaptions::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_query && section >= 0
        && section < m_query->FieldCount()) {
        const auto caption = m_captions.constFind(m_query->fieldDef(section).name.toLower());
        if (caption != m_captions.constEnd())
            return *caption;
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

void ColumnCaptions::set(QTableView *view, const QString &field, const QString &caption)
{
    if (auto *captions = qobject_cast<ColumnCaptions *>(view->model()))
        captions->setCaption(field, caption);
}
