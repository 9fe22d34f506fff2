#pragma once

#include <QDateEdit>

// A day editor in the user's short date format with four-digit years, with a calendar.
// A year typed with two digits means the nearest such year of the past hundred years,
// as people write days of their records: it is widened when the typing is confirmed
// (Enter) or the editor is left.
class DayEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit DayEdit(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Tab leaves the editor for the next control (the arrows move between day, month and
    // year), so Tab visits each control once.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    void showLocaleFormat();
    void widenTypedYear();
};
