/*
 * Provides a currency combo box whose items are rebuilt from a store query. Each row keeps the
 * currency's numeric code under Qt::UserRole on its name item. Because of this, EditValue and
 * setEditValue work with codes rather than row positions. Each reset of the query rebuilds the
 * items and chooses the same code again.
 */
#include "CurrencyLookupComboBox.h"

#include "Query.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace {
enum Column { NameColumn, LetterCodeColumn, ColumnCount };
}

CurrencyLookupComboBox::CurrencyLookupComboBox(Query *currencies, QWidget *parent)
    : QComboBox(parent)
    , m_currencies(currencies)
{
    // The model has two columns: the name and the letter code. The table view shows both columns
    // in the drop-down, while the closed box shows only the name column.
    setModel(new QStandardItemModel(0, ColumnCount, this));
    auto *popup = new QTableView(this);
    popup->horizontalHeader()->hide();
    popup->verticalHeader()->hide();
    popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    popup->setShowGrid(false);
    popup->horizontalHeader()->setMinimumSectionSize(25);
    popup->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    popup->horizontalHeader()->setSectionResizeMode(LetterCodeColumn, QHeaderView::ResizeToContents);
    setView(popup);
    // findData and itemData look in the model column, so this is also the column that holds the
    // numeric code.
    setModelColumn(NameColumn);
    connect(currencies, &Query::reset, this, &CurrencyLookupComboBox::reload);
    reload();
}

QVariant CurrencyLookupComboBox::EditValue() const
{
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void CurrencyLookupComboBox::setEditValue(const QVariant &numericCode)
{
    // A null or invalid value clears the choice. A code the list lacks also gives -1, because
    // findData finds no match.
    setCurrentIndex(numericCode.isValid() && !numericCode.isNull() ? findData(numericCode.toInt()) : -1);
}

void CurrencyLookupComboBox::reload()
{
    // The current choice must be read before the rows are removed. Removing them leaves no current
    // index, so the code is read first and restored at the end.
    const QVariant chosen = EditValue();
    auto *items = static_cast<QStandardItemModel *>(model());
    items->removeRows(0, items->rowCount());
    // When the query is not active, the list stays empty and the earlier choice ends up cleared.
    if (m_currencies->Active()) {
        const int name = m_currencies->fieldIndex(QStringLiteral("Currency_International"));
        const int letterCode = m_currencies->fieldIndex(QStringLiteral("LetterCode"));
        const int numericCode = m_currencies->fieldIndex(QStringLiteral("NumericCode"));
        for (int row = 0; row < m_currencies->RecordCount(); ++row) {
            auto *nameItem = new QStandardItem(m_currencies->rowValue(row, name).toString());
            nameItem->setData(m_currencies->rowValue(row, numericCode).toInt(), Qt::UserRole);
            items->appendRow({nameItem, new QStandardItem(m_currencies->rowValue(row, letterCode).toString())});
        }
    }
    setEditValue(chosen);
}
