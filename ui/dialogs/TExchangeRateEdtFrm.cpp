/*
 * Builds the exchange-rate dialog on EditDialog: a day, a rate, a nominal, and a currency chosen
 * from a lookup list, with the current country's letter code shown beside the rate. Three checks
 * are registered: both amounts must be above zero and a currency must be chosen. The day watcher
 * asks the store whether a rate already exists for the chosen currency against the country's
 * currency. The letter-code label follows the country query through its reset and row signals.
 */
#include "ui/dialogs/TExchangeRateEdtFrm.h"

#include "ui/dialogs/CurrencyEdit.h"
#include "ui/dialogs/FieldChecks.h"
#include "localization/Localizer.h"
#include "ui/widgets/LookupComboBox.h"
#include "store/QueryTableModel.h"
#include "store/Tdm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TExchangeRateEdtFrm::TExchangeRateEdtFrm(Tdm &store, QWidget *parent)
    : EditDialog(store, QStringLiteral("ExchangeRateEdtFrm"), QStringLiteral("Редактирование курса"), QSize(403, 166),
                 QStringLiteral("cxButton2"), QStringLiteral("cxButton1"), parent)
    , cxLabel1(new QLabel(QStringLiteral("Дата"), this))
    , cxDateEdit1(newDateEdit(QStringLiteral("cxDateEdit1"), cxLabel1))
    , cxCurrencyEdit1(new CurrencyEdit(this))
    , cxDBLabel1(new QLabel(this))
    , cxLabel3(new QLabel(QStringLiteral("Номинал"), this))
    , cxCurrencyEdit2(new CurrencyEdit(this))
    , cxLookupComboBox1(new LookupComboBox(this))
    , cxLabel2(newWarning(QStringLiteral("cxLabel2"), QStringLiteral("Курс на данную дату имееться")))
{
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxCurrencyEdit1->setObjectName(QStringLiteral("cxCurrencyEdit1"));
    cxDBLabel1->setObjectName(QStringLiteral("cxDBLabel1"));
    cxLabel3->setObjectName(QStringLiteral("cxLabel3"));
    cxCurrencyEdit2->setObjectName(QStringLiteral("cxCurrencyEdit2"));
    cxLookupComboBox1->setObjectName(QStringLiteral("cxLookupComboBox1"));
    // The main window's currency list: the other currencies of the current country.
    cxLookupComboBox1->setList(new QueryTableModel(store.mqryCountryEx, this), QStringLiteral("NumericCode"),
                               QStringLiteral("Currency_International"),
                               {{QStringLiteral("Currency_International"), 100}, {QStringLiteral("LetterCode"), 69}});
    // Row 0 holds the day, the rate and the country's letter code. Row 1 holds the nominal and the
    // currency, which spans two columns. Row 2 holds the warning across all four.
    rows()->addWidget(cxLabel1, 0, 0);
    rows()->addWidget(cxDateEdit1, 0, 1);
    rows()->addWidget(cxCurrencyEdit1, 0, 2);
    rows()->addWidget(cxDBLabel1, 0, 3);
    rows()->addWidget(cxLabel3, 1, 0);
    rows()->addWidget(cxCurrencyEdit2, 1, 1);
    rows()->addWidget(cxLookupComboBox1, 1, 2, 1, 2);
    rows()->addWidget(cxLabel2, 2, 0, 1, 4);

    // A rate is quoted for a nominal of units: both are amounts above zero. The rate's
    // editor has no label of its own; the dialog's title names it.
    addCheck(cxCurrencyEdit1, nullptr,
             [this] { return FieldChecks::amountProblem(*cxCurrencyEdit1, FieldChecks::Sign::Positive); });
    addCheck(cxCurrencyEdit2, cxLabel3,
             [this] { return FieldChecks::amountProblem(*cxCurrencyEdit2, FieldChecks::Sign::Positive); });
    // With no currency picked, chosenCurrency gives 0, which this check refuses.
    addCheck(cxLookupComboBox1, nullptr, [this] {
        return chosenCurrency() > 0 ? QString() : QStringLiteral("choose the currency of the rate");
    });

    // Only a change of the day re-checks the warning, not a change of the currency.
    watchDay(cxDateEdit1, cxLabel2, [this](const QDate &day) {
        return this->store().ExchangeRateAvailable(chosenCurrency(),
                                                   this->store().selection()->rowCountryCurrency(), day);
    });
    // A reset, a move to another row and an edit of the row can each change the letter code, so
    // all three refresh the label. The direct call fills the label at construction.
    Query *countries = store.myqryCountry;
    connect(countries, &Query::reset, this, &TExchangeRateEdtFrm::showCountryLetterCode);
    connect(countries, &Query::currentRowChanged, this, &TExchangeRateEdtFrm::showCountryLetterCode);
    connect(countries, &Query::rowChanged, this, &TExchangeRateEdtFrm::showCountryLetterCode);
    showCountryLetterCode();
}

int TExchangeRateEdtFrm::chosenCurrency() const
{
    // Example: with no selection the index is -1 and the result is 0. A selected key of 978 gives
    // 978. A key that is not a number also gives 0.
    return cxLookupComboBox1->currentIndex() < 0 ? 0 : cxLookupComboBox1->editValue().toInt();
}

void TExchangeRateEdtFrm::showCountryLetterCode()
{
    cxDBLabel1->setText(currentCountry(QStringLiteral("LetterCode")).toString());
}

void TExchangeRateEdtFrm::Localize(TQZDLocalizer &localizer)
{
    setWindowTitle(localizer.GetValueEx(QStringLiteral("String.Exchange_rate"), true));
    cxLabel1->setText(localizer.GetValueEx(QStringLiteral("Caption.DateButton"), true));
    cxLabel3->setText(localizer.GetValueEx(QStringLiteral("String.Unit"), true));
    cancelButton()->setText(localizer.GetValueEx(QStringLiteral("Button.Cancel"), true));
    setWarningText(localizer.GetValueEx(QStringLiteral("String.Information_on_current_date_already_exists"), true));
}
