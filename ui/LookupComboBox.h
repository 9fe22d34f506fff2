#pragma once

#include <QComboBox>
#include <QVariant>

class QTableView;

// A lookup combo box: its value is a key (one column of the list's model), shown as
// the row holding that key; the drop-down is a table of chosen columns. The value
// stays when the list is reread, also when the new list lacks it (the box then shows
// nothing), as a lookup keeps its key rather than a row.
class LookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupComboBox(QWidget *parent = nullptr);

    // The list, its key column, the column shown in the box and the drop-down's
    // columns with their widths (other columns are hidden there).
    void setList(QAbstractItemModel *model, int keyColumn, int displayColumn, const QList<QPair<int, int>> &columns);

    QVariant editValue() const { return m_value; }
    // Sets the key; emits editValueChanged when it differs.
    void setEditValue(const QVariant &value);

signals:
    void editValueChanged();

private:
    void showValue();
    void chosen(int row);

    QTableView *m_popup;
    int m_keyColumn = 0;
    QVariant m_value;
};
