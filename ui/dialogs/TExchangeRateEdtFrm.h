#pragma once

#include "ui/dialogs/EditDialog.h"

class CurrencyEdit;
class LookupComboBox;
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
    LookupComboBox *const cxLookupComboBox1;
    QLabel *const cxLabel2;

    // The chosen currency's numeric code, or 0 when the selector shows none.
    int chosenCurrency() const;

private:
    void showCountryLetterCode();
};
