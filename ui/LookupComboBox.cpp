/*
 * Holds a key apart from the current row: showValue shows the first row whose key column equals
 * it, chosen turns a user's pick into a new key via setEditValue, and model resets, layout changes
 * and row insertions or removals re-run the match, so the row follows the list while the key
 * stays.
 */
#include "LookupComboBox.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>

LookupComboBox::LookupComboBox(QWidget *parent)
    : QComboBox(parent), m_popup(new QTableView(this))
{
    m_popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_popup->setSelectionMode(QAbstractItemView::SingleSelection);
    m_popup->verticalHeader()->hide();
    m_popup->horizontalHeader()->hide();
    m_popup->setShowGrid(false);
    m_popup->setMinimumWidth(190);
    setView(m_popup);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &LookupComboBox::chosen);
}

void LookupComboBox::setList(QAbstractItemModel *model, int keyColumn, int displayColumn,
                             const QList<QPair<int, int>> &columns)
{
    {
        // Quiet so that swapping the model emits no index-change signals before the key column is
        // set.
        const QSignalBlocker quiet(this);
        setModel(model);
        setModelColumn(displayColumn);
    }
    m_keyColumn = keyColumn;
    const auto layOut = [this, model, columns] {
        for (int column = 0; column < model->columnCount(); ++column)
            m_popup->setColumnHidden(column, true);
        // Only the listed columns show in the drop-down, e.g. {{1, 40}, {2, 150}} shows columns 1
        // and 2 at those widths.
        for (const auto &[column, width] : columns) {
            m_popup->setColumnHidden(column, false);
            m_popup->setColumnWidth(column, width);
        }
        showValue();
    };
    connect(model, &QAbstractItemModel::modelReset, this, layOut);
    connect(model, &QAbstractItemModel::layoutChanged, this, &LookupComboBox::showValue);
    connect(model, &QAbstractItemModel::rowsInserted, this, &LookupComboBox::showValue);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &LookupComboBox::showValue);
    layOut();
}

void LookupComboBox::setEditValue(const QVariant &value)
{
    const bool changed = value != m_value;
    m_value = value;
    showValue();
    if (changed)
        emit editValueChanged();
}

void LookupComboBox::showValue()
{
    int row = -1;
    if (model() && m_value.isValid()) {
        for (int r = 0; r < model()->rowCount(); ++r) {
            if (model()->index(r, m_keyColumn).data(Qt::EditRole) == m_value) {
                row = r;
                break;
            }
        }
    }
    // Row stays -1 for an invalid key or no match, which blanks the box; blocked so the redraw is
    // not taken as a user choice.
    const QSignalBlocker quiet(this);
    setCurrentIndex(row);
}

void LookupComboBox::chosen(int row)
{
    if (row < 0 || !model())
        return;
    setEditValue(model()->index(row, m_keyColumn).data(Qt::EditRole));
}
