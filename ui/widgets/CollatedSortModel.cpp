/*
 * Orders the source's rows by each row's display text, compared with a case-insensitive collator
 * for the locale that sortBy last received.
 */
#include "ui/widgets/CollatedSortModel.h"

CollatedSortModel::CollatedSortModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void CollatedSortModel::sortBy(int column, const QLocale &locale)
{
    m_collator = QCollator(locale);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Drops the order built with the previous collator before sorting again.
    invalidate();
    sort(column);
}

bool CollatedSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return m_collator.compare(left.data().toString(), right.data().toString()) < 0;
}
