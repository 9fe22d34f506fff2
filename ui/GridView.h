#pragma once

#include <QTableView>

class QAction;

// A kind's grid as the keyboard uses it: Insert adds, Enter edits and Delete deletes
// through the kind's commands (the menu's own, with their questions), Shift+F10 and the
// menu key open the context menu, Ctrl+C copies the selected rows as tab-separated text
// with a header line. An empty grid still shows that it has the focus.
class GridView : public QTableView
{
    Q_OBJECT

public:
    explicit GridView(QWidget *parent);

    void setCommands(QAction *add, QAction *edit, QAction *remove);
    // The width the column's texts need (the first default width of a column).
    using QTableView::sizeHintForColumn;
    // The selected rows (the focused one when none is selected) as text: a line of
    // column captions, then a line per row, cells separated by tabs, in the order shown.
    QString selectedRowsText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QAction *m_add = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_remove = nullptr;
};
