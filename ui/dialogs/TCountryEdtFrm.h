#pragma once

#include "ui/dialogs/EditDialog.h"

class FlagImageEdit;
class QTableWidget;

// The country dialog: a vertical grid of the country list's current row (being
// inserted or edited by the command) and the row's flag. Each text takes at most its
// column's length. OK posts the row; a row the dialog or the store refuses keeps the
// dialog open with the typing kept and the reason shown, naming the field. The command
// cancels the row on Cancel.
class TCountryEdtFrm : public EditDialog
{
    Q_OBJECT

public:
    TCountryEdtFrm(Tdm &store, QWidget *parent = nullptr);

    void Localize(TQZDLocalizer &localizer) override;

    QTableWidget *const cxDBVerticalGrid1;
    FlagImageEdit *const cxDBImage1;

    // The grid's row of a field, by the field's name.
    int rowOf(const QString &fieldName) const;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readRow();
    void writeRow();
    // The first text row whose typing makes no sense, and what is wrong; row -1: none.
    QPair<int, QString> rowProblem() const;
    int maxLength(int row) const;
    void fitGrid();
    void showLanguageCaptions();
};
