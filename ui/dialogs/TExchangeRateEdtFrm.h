#pragma once

#include "EditDialog.h"

class CurrencyEdit;
class CurrencyLookupComboBox;
class QDateEdit;
class QLabel;

// The exchange-rate dialog: on a day, cxCurrencyEdit2 units of the chosen currency
// cost cxCurrencyEdit1 units of the current country's currency.
class TExchangeRateEdtFrm : public EditDialog
{
    Q_OBJECT

public:
    TExchangeRateEdtFrm(Tdm &store, QWidget *parent = nullptr);

    void Localize(TQZDLocalizer &localizer) override;

    QLabel *const cxLabel1;
    QDateEdit *const cxDateEdit1;
    CurrencyEdit *const cxCurrencyEdit1;
    QLabel *const cxDBLabel1;
    QLabel *const cxLabel3;
    CurrencyEdit *const cxCurrencyEdit2;
    CurrencyLookupComboBox *const cxLookupComboBox1;
    QLabel *const cxLabel2;

private:
    void showCountryLetterCode();
};
