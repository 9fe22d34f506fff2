/*
 * Sorts a grid's rows when a column is clicked, through a proxy over the query table model. It
 * compares the query's stored values, not their display text: numeric kinds as doubles, text by
 * locale collation, and anything else by QVariant ordering.
 */
#include "ui/GridSortModel.h"

#include "store/QueryTableModel.h"

#include <QCollator>

GridSortModel::GridSortModel(QueryTableModel *source, QObject *parent)
    : QSortFilterProxyModel(parent), m_records(source)
{
    setSourceModel(source);
}

bool GridSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const Query *query = m_records->query();
    // The proxy hands lessThan source indexes, so these row and column numbers address the query
    // directly.
    const QVariant a = query->rowValue(left.row(), left.column());
    const QVariant b = query->rowValue(right.row(), right.column());
    switch (query->fieldDef(left.column()).kind) {
    case FieldDef::Kind::Integer:
    case FieldDef::Kind::Decimal:   // kept as its exact text
    case FieldDef::Kind::Float:
        // Decimal text is converted too, so "9.5" sorts before "10", which it would not as text.
        return a.toDouble() < b.toDouble();
    case FieldDef::Kind::Text:
        // A default QCollator uses the current locale at each comparison.
        return QCollator().compare(a.toString(), b.toString()) < 0;
    default:
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    }
}
