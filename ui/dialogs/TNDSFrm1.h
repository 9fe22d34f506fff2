#pragma once

#include "ui/dialogs/EditDialog.h"

class CurrencyEdit;
class QLabel;
class QLineEdit;

// The VAT dialog: a rate and its description (as long as its column takes). No day,
// no warning.
class TNDSFrm1 : public EditDialog
{
    Q_OBJECT

public:
    TNDSFrm1(Tdm &store, QWidget *parent = nullptr);

    void Localize(TQZDLocalizer &localizer) override;

    QLabel *const cxLabel1;
    CurrencyEdit *const cxCurrencyEdit1;
    QLabel *const cxLabel2;
    QLineEdit *const cxTextEdit1;

protected:
    void showEvent(QShowEvent *event) override;
};
