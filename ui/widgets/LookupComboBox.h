#pragma once

#include <QComboBox>
#include <QVariant>

#include <QLocale>

#include <optional>

class CollatedSortModel;
class QTableView;
class QueryTableModel;

// A lookup combo box: its value is a key (one column of the list's model), shown as
// the row holding that key; the drop-down is a table of chosen columns. The value
// stays when the list is reread, also when the new list lacks it (the box then shows
// nothing), as a lookup keeps its key rather than a row.
class LookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupComboBox(QWidget *parent = nullptr);

    // The list, its key field, the field shown in the box and the drop-down's fields
    // with their widths (other fields are hidden there). Fields are found by name
    // whenever the list is reread.
    void setList(QueryTableModel *model, const QString &keyField, const QString &displayField,
                 const QList<QPair<QString, int>> &columns);

    // Lists the rows by the shown field's texts in the locale's collation.
    void sortFor(const QLocale &locale);

    QVariant editValue() const { return m_value; }
    // Sets the key; emits editValueChanged when it differs.
    void setEditValue(const QVariant &value);

    // Sizes the drop-down's columns to their texts first: measuring every name lays out
    // its text, so it waits until someone looks (not at each reread of the list).
    void showPopup() override;

signals:
    void editValueChanged();

private:
    void showValue();
    void chosen(int row);

    void layOut();
    void sizePopup();

    QTableView *m_popup;
    QueryTableModel *m_list = nullptr;
    CollatedSortModel *m_sorted = nullptr;   // the list as the box shows it
    std::optional<QLocale> m_sortLocale;      // none: the list's own order
    QString m_keyField;
    QString m_displayField;
    QList<QPair<QString, int>> m_columns;
    int m_keyColumn = -1;
    QVariant m_value;
    bool m_popupSized = false;
};
