#pragma once

#include "ui/dialogs/EditDialog.h"

class CurrencyEdit;
class QDateEdit;
class QLabel;

// The refinancing-rate and inflation-index dialog: a day and an amount. Which of the
// two it edits is IsRefinancingRate, set by the command before it shows the dialog.
class TAddFFRfrm : public EditDialog
{
    Q_OBJECT

public:
    TAddFFRfrm(Tdm &store, QWidget *parent = nullptr);

    void Localize(TQZDLocalizer &localizer) override;

    bool IsRefinancingRate = false;

    QLabel *const cxLabel1;
    QDateEdit *const cxDateEdit1;
    QLabel *const cxLabel2;
    CurrencyEdit *const cxCurrencyEdit1;
    QLabel *const cxLabel3;
};
