#include "ui/widgets/LookupComboBox.h"

#include "store/QueryTableModel.h"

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

void LookupComboBox::setList(QueryTableModel *model, const QString &keyField, const QString &displayField,
                             const QList<QPair<QString, int>> &columns)
{
    m_list = model;
    m_keyField = keyField;
    m_displayField = displayField;
    m_columns = columns;
    {
        const QSignalBlocker quiet(this);
        setModel(model);
    }
    connect(model, &QAbstractItemModel::modelReset, this, &LookupComboBox::layOut);
    connect(model, &QAbstractItemModel::layoutChanged, this, &LookupComboBox::showValue);
    connect(model, &QAbstractItemModel::rowsInserted, this, &LookupComboBox::showValue);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &LookupComboBox::showValue);
    layOut();
}

void LookupComboBox::layOut()
{
    const Query *query = m_list->query();
    m_keyColumn = query->fieldIndex(m_keyField);
    {
        const QSignalBlocker quiet(this);
        setModelColumn(qMax(0, query->fieldIndex(m_displayField)));
    }
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_popup->setColumnHidden(column, true);
    for (const auto &[field, width] : std::as_const(m_columns)) {
        const int column = query->fieldIndex(field);
        if (column < 0)
            continue;
        m_popup->setColumnHidden(column, false);
        m_popup->setColumnWidth(column, width);
    }
    showValue();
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
    if (model() && m_keyColumn >= 0 && m_value.isValid()) {
        for (int r = 0; r < model()->rowCount(); ++r) {
            if (model()->index(r, m_keyColumn).data(Qt::EditRole) == m_value) {
                row = r;
                break;
            }
        }
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(row);
}

void LookupComboBox::chosen(int row)
{
    if (row < 0 || m_keyColumn < 0)
        return;
    setEditValue(model()->index(row, m_keyColumn).data(Qt::EditRole));
}
