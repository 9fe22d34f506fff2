#pragma once

#include "ui/dialogs/EditDialog.h"

class CurrencyEdit;
class QDateEdit;
class QLabel;

// The minimum-wage dialog: a day, the amount per month and the amount per hour.
class TMinimumWageFrm : public EditDialog
{
    Q_OBJECT

public:
    TMinimumWageFrm(Tdm &store, QWidget *parent = nullptr);

    void Localize(TQZDLocalizer &localizer) override;

    QLabel *const cxLabel1;
    QDateEdit *const cxDateEdit1;
    QLabel *const cxLabel2;
    CurrencyEdit *const cxCurrencyEdit1;
    QLabel *const cxLabel3;
    CurrencyEdit *const cxCurrencyEdit2;
    QLabel *const cxLabel4;
};
