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

// What the edit dialogs share: created once and reused, modal, of a fixed size,
// centred on the main window when shown, "OK" and a localized cancel button at the
// bottom right, and the red warning of the dated dialogs.
class EditDialog : public QDialog
{
    Q_OBJECT

public:
    // The texts of the current language (the dialog's rows of the caption pass).
    virtual void Localize(TQZDLocalizer &localizer) = 0;

protected:
    EditDialog(Tdm &store, const QString &name, const QString &caption, QSize size, const QString &okName,
               const QString &cancelName, QWidget *parent);

    Tdm &store() const { return m_store; }
    // The rows of the dialog: label column 0, editors from column 1 on.
    QGridLayout *rows() const { return m_rows; }
    QPushButton *cancelButton() const { return m_cancel; }

    // A date editor in the user's short date format, with a calendar.
    QDateEdit *newDateEdit(const QString &name);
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

    void showEvent(QShowEvent *event) override;

private:
    void checkDay();

    Tdm &m_store;
    QGridLayout *m_rows;
    QPushButton *m_cancel;
    QDateEdit *m_watchedDate = nullptr;
    QLabel *m_warning = nullptr;
    QString m_warningText;
    std::function<QString(const QDate &)> m_recordOfDay;
};
