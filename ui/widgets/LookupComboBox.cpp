/*
 * Makes a combo box whose value is a key read from a QueryTableModel. setList wraps the model in a
 * CollatedSortModel that the box shows. layOut finds the key and shown columns by name after each
 * reset, and showValue selects the row whose key equals m_value. A user's pick goes through chosen
 * to setEditValue, which emits editValueChanged only on a real change. Rows changed by code are
 * set under a QSignalBlocker, so the box's own index signals are not emitted for them.
 */
#include "ui/widgets/LookupComboBox.h"

#include "store/QueryTableModel.h"
#include "ui/widgets/CollatedSortModel.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

namespace {

// The drop-down's least width in pixels, and also the floor that sizePopup keeps.
constexpr int PopupWidth = 190;

} // namespace

LookupComboBox::LookupComboBox(QWidget *parent)
    : QComboBox(parent), m_popup(new QTableView(this))
{
    m_popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_popup->setSelectionMode(QAbstractItemView::SingleSelection);
    m_popup->verticalHeader()->hide();
    m_popup->horizontalHeader()->hide();
    m_popup->setShowGrid(false);
    // Each name on one line: columns are as wide as their texts.
    m_popup->setWordWrap(false);
    m_popup->setMinimumWidth(PopupWidth);
    setView(m_popup);
    // activated is emitted only for a user's pick, never for the setCurrentIndex in showValue.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &LookupComboBox::chosen);
}

void LookupComboBox::setList(QueryTableModel *model, const QString &keyField, const QString &displayField,
                             const QList<QPair<QString, int>> &columns)
{
    m_list = model;
    m_keyField = keyField;
    m_displayField = displayField;
    m_columns = columns;
    m_sorted = new CollatedSortModel(this);
    m_sorted->setSourceModel(model);
    {
        // setModel changes the current row; blocking keeps that change from being signalled before
        // the value is shown.
        const QSignalBlocker quiet(this);
        setModel(m_sorted);
    }
    // A reread can move or drop fields, so a reset finds the columns again; other row changes only
    // need the value's row found again.
    connect(m_sorted, &QAbstractItemModel::modelReset, this, &LookupComboBox::layOut);
    connect(m_sorted, &QAbstractItemModel::layoutChanged, this, &LookupComboBox::showValue);
    connect(m_sorted, &QAbstractItemModel::rowsInserted, this, &LookupComboBox::showValue);
    connect(m_sorted, &QAbstractItemModel::rowsRemoved, this, &LookupComboBox::showValue);
    layOut();
}

void LookupComboBox::sortFor(const QLocale &locale)
{
    m_sortLocale = locale;
    if (m_list)
        layOut();
}

void LookupComboBox::layOut()
{
    const Query *query = m_list->query();
    m_keyColumn = query->fieldIndex(m_keyField);
    // A display field missing from the query falls back to the first column, since any negative
    // index becomes 0.
    const int display = qMax(0, query->fieldIndex(m_displayField));
    {
        const QSignalBlocker quiet(this);
        setModelColumn(display);
        // Without a locale from sortFor, the rows keep the model's order.
        if (m_sortLocale)
            m_sorted->sortBy(display, *m_sortLocale);
    }
    // Every column is hidden first, then only the listed fields found in this query are shown
    // again.
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_popup->setColumnHidden(column, true);
    for (const auto &field : std::as_const(m_columns)) {
        const int column = query->fieldIndex(field.first);
        if (column >= 0)
            m_popup->setColumnHidden(column, false);
    }
    // New columns need new widths, which are measured at the next showPopup.
    m_popupSized = false;
    showValue();
}

void LookupComboBox::showPopup()
{
    if (!m_popupSized)
        sizePopup();
    QComboBox::showPopup();
}

void LookupComboBox::sizePopup()
{
    const Query *query = m_list->query();
    int shownWidth = 0;
    for (const auto &[field, width] : std::as_const(m_columns)) {
        const int column = query->fieldIndex(field);
        if (column < 0)
            continue;
        m_popup->resizeColumnToContents(column);
        // Each listed field is at least its given width, and wider if its texts need it: given 80
        // and texts needing 120, the column gets 120.
        m_popup->setColumnWidth(column, qMax(width, m_popup->columnWidth(column)));
        shownWidth += m_popup->columnWidth(column);
    }
    // The shown columns plus the scroll bar and both frame edges, never narrower than PopupWidth.
    m_popup->setMinimumWidth(qMax(PopupWidth, shownWidth + m_popup->verticalScrollBar()->sizeHint().width()
                                                  + 2 * m_popup->frameWidth()));
    m_popupSized = true;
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
    // Searches the shown, sorted rows and compares EditRole, so the raw key is matched. With no
    // model, no key column or an invalid value, row stays -1 and the box shows nothing.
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
    // -1 means nothing was chosen, and without a key column no key can be read.
    if (row < 0 || m_keyColumn < 0)
        return;
    setEditValue(model()->index(row, m_keyColumn).data(Qt::EditRole));
}
