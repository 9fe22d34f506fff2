/*
 * Makes a table view usable from the keyboard. keyPressEvent maps Insert, Enter and Delete to
 * three actions given through setCommands, opens the context menu from the current row, and sends
 * Copy to selectedRowsText. That function builds tab-separated text from the view's own (sorted)
 * model, in visual column order. The paint and focus handlers draw a focus frame only while the
 * grid is empty, and repaint the viewport whenever focus comes or goes.
 */
#include "ui/GridView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

// A cell's text for a spreadsheet: tabs and line breaks would split it.
QString cellText(const QVariant &value)
{
    QString text = value.toString();
    // A tab or line feed inside a value would start a new cell or row when pasted, so each becomes
    // one space: "a\tb" copies as "a b".
    text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

GridView::GridView(QWidget *parent)
    : QTableView(parent)
{
}

void GridView::setCommands(QAction *add, QAction *edit, QAction *remove)
{
    m_add = add;
    m_edit = edit;
    m_remove = remove;
}

QString GridView::selectedRowsText() const
{
    // A view with no model yet copies nothing, and the clipboard is set to empty text.
    if (!model() || !selectionModel())
        return QString();
    QList<int> rows;
    // Row numbers come from the view's model, so they are in the sorted order shown on screen, not
    // the store's order.
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty() && currentIndex().isValid())
        rows << currentIndex().row();
    // Selection order follows the user's clicks, so sorting puts the copied lines top to bottom as
    // shown.
    std::sort(rows.begin(), rows.end());

    // The columns shown, in their order; a column of pictures only (the flag) has no text to copy.
    const QHeaderView *header = horizontalHeader();
    QList<int> columns;
    // Walking visual positions keeps columns in the order they appear after applyColumns or the
    // user moves them.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const bool hasText = std::any_of(rows.cbegin(), rows.cend(), [&](int row) {
            // A column is kept if any chosen row has a display value, so a picture-only column
            // drops out.
            return model()->index(row, logical).data(Qt::DisplayRole).isValid();
        });
        // With no row at all, every shown column is kept, so the copy is just the caption line.
        if (hasText || rows.isEmpty())
            columns << logical;
    }
    QStringList lines;
    QStringList captions;
    for (int column : columns)
        captions << cellText(model()->headerData(column, Qt::Horizontal));
    lines << captions.join(QLatin1Char('\t'));
    for (int row : rows) {
        QStringList cells;
        for (int column : columns)
            cells << cellText(model()->index(row, column).data(Qt::DisplayRole));
        lines << cells.join(QLatin1Char('\t'));
    }
    // Every line ends with a line break, the last too: two rows give three lines and three breaks.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // The keypad Enter key carries KeypadModifier, so it is masked off here to count as an
    // unmodified Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The key is accepted even when no action was set, so Insert, Enter and Delete never reach
    // QTableView's own handling.
    const auto run = [event](QAction *command) {
        if (command)
            command->trigger();
        event->accept();
    };
    if (event->matches(QKeySequence::Copy)) {
        // Copy is handled here and not passed on, so the clipboard gets whole rows with captions
        // rather than one cell.
        QApplication::clipboard()->setText(selectedRowsText());
        event->accept();
        return;
    }
    // Only Shift alone with F10 counts, so Ctrl+Shift+F10 falls through to the base handler.
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        const QRect row = visualRect(currentIndex());
        // The point is in viewport coordinates, which the context-menu connection maps with
        // viewport()->mapToGlobal. With no current row, the rectangle is invalid and the menu
        // opens at the viewport's top-left corner.
        emit customContextMenuRequested(row.isValid() ? row.center() : QPoint(0, 0));
        event->accept();
        return;
    }
    // An editor open in the grid takes its keys itself.
    if (modifiers == Qt::NoModifier && state() != EditingState) {
        switch (event->key()) {
        case Qt::Key_Insert:
            // run returns void, so returning its call ends the handler without reaching the base
            // class.
            return run(m_add);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return run(m_edit);
        case Qt::Key_Delete:
            return run(m_remove);
        default:
            break;
        }
    }
    // Arrows, Page keys and any modified key keep QTableView's behaviour.
    QTableView::keyPressEvent(event);
}

void GridView::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the frame drawn below sits on top of the empty grid.
    QTableView::paintEvent(event);
    // With no row there is no focused cell to draw: the frame of the rows' area shows the focus.
    if (!hasFocus() || (model() && model()->rowCount() > 0))
        return;
    // The table draws into its viewport, so the frame is painted there too.
    QPainter painter(viewport());
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Inset one pixel so the frame is not hidden under the viewport's border.
    option.rect = viewport()->rect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void GridView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // The base class repaints only the current cell on focus change, and an empty grid has none,
    // so the whole viewport is repainted to add the frame.
    viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // Repaints the whole viewport so the frame drawn for an empty grid disappears when focus
    // leaves.
    viewport()->update();
}
