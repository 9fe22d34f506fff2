#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>

// A list sorted by its shown texts in a language's collation (QCollator), as people of
// that language expect a list of names to read.
class CollatedSortModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit CollatedSortModel(QObject *parent = nullptr);

    // Sorts by the column's texts in the locale's collation.
    void sortBy(int column, const QLocale &locale);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QCollator m_collator;
};
