#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QDateEdit;
class QGridLayout;
class QLabel;
class QPushButton;
class Tdm;
class TQZDLocalizer;

// What the edit dialogs share: created once and reused, modal, laid out so that their
// texts fit in every language (the design's size is the least initial size), centred
// on the main window when shown, "OK" and a localized cancel button at the bottom
// right, the red warning of the dated dialogs, and the checks OK runs: a value that
// makes no sense is refused in a message naming its field, the dialog stays open with
// the typing and the field gets the focus.
class EditDialog : public QDialog
{
    Q_OBJECT

public:
    // The texts of the current language (the dialog's rows of the caption pass).
    virtual void Localize(TQZDLocalizer &localizer) = 0;

public slots:
    void accept() override;

protected:
    EditDialog(Tdm &store, const QString &name, const QString &caption, QSize size, const QString &okName,
               const QString &cancelName, QWidget *parent);

    Tdm &store() const { return m_store; }
    // The rows of the dialog: label column 0, editors from column 1 on.
    QGridLayout *rows() const { return m_rows; }
    QPushButton *cancelButton() const { return m_cancel; }

    // A date editor in the user's short date format with four-digit years, with a
    // calendar; OK refuses a day outside the days the program takes.
    QDateEdit *newDateEdit(const QString &name, QLabel *label);
    // A red label saying the date already has a record; hidden until a check says so.
    QLabel *newWarning(const QString &name, const QString &text);
    // The warning shows while recordOfDay answers an identifier for the editor's date;
    // it is checked when the dialog shows and on every date change while it is visible.
    void watchDay(QDateEdit *date, QLabel *warning, std::function<QString(const QDate &)> recordOfDay);
    // The warning's own text (a failing check shows its error in its place instead).
    void setWarningText(const QString &text);
    // The store's current country: a field of the country list's current row, or an
    // empty value when the list has none.
    QVariant currentCountry(const QString &field) const;

    // A check of OK: the field, its label (which names it in the message; none: the
    // dialog's title names it) and what is wrong with its value, an empty text when
    // nothing is. Checks run in the order added.
    void addCheck(QWidget *field, QLabel *label, std::function<QString()> problem);
    // Refuses OK with the message naming the field; the field gets the focus.
    void refuse(QWidget *field, const QString &fieldName, const QString &problem);

    void showEvent(QShowEvent *event) override;

private:
    struct Check
    {
        QWidget *field;
        QLabel *label;
        std::function<QString()> problem;
    };

    void checkDay();

    Tdm &m_store;
    QList<Check> m_checks;
    QGridLayout *m_rows;
    QPushButton *m_cancel;
    QDateEdit *m_watchedDate = nullptr;
    QLabel *m_warning = nullptr;
    QString m_warningText;
    std::function<QString(const QDate &)> m_recordOfDay;
};
