#pragma once

#include "ui/dialogs/EditDialog.h"

class FlagImageEdit;
class QTableWidget;

// The country dialog: a vertical grid of the country list's current row (being
// inserted or edited by the command) and the row's flag. OK posts the row; a row the
// dialog or the store refuses keeps the dialog open with the typing kept and the
// reason shown. The command cancels the row on Cancel.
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
    void checkRow() const;
    void showLanguageCaptions();
};
