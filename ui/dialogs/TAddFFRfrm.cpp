/*
 * Builds the dialog that takes a day and an amount for either a refinancing rate or an inflation
 * index, using EditDialog's grid of rows, its field checks and its day warning. The constructor
 * lays out the widgets and registers one amount check and one day watcher. Localize then replaces
 * the built-in captions with localized ones. IsRefinancingRate is read inside the watcher each
 * time the day is checked, so it only has to be set before the day is first checked, not before
 * construction.
 */
#include "ui/dialogs/TAddFFRfrm.h"

#include "ui/dialogs/CurrencyEdit.h"
#include "ui/dialogs/FieldChecks.h"
#include "localization/Localizer.h"
#include "store/Tdm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TAddFFRfrm::TAddFFRfrm(Tdm &store, QWidget *parent)
    : EditDialog(store, QStringLiteral("AddFFRfrm"), QStringLiteral("AddFFRfrm"), QSize(405, 123),
                 QStringLiteral("cxButton2"), QStringLiteral("cxButton1"), parent)
    , cxLabel1(new QLabel(QStringLiteral("Дата"), this))
    , cxDateEdit1(newDateEdit(QStringLiteral("cxDateEdit1"), cxLabel1))
    , cxLabel2(new QLabel(QStringLiteral("Размер"), this))
    , cxCurrencyEdit1(new CurrencyEdit(this))
    , cxLabel3(newWarning(QStringLiteral("cxLabel3"), QStringLiteral("Ставка на данную дату имееться")))
{
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxLabel2->setObjectName(QStringLiteral("cxLabel2"));
    cxCurrencyEdit1->setObjectName(QStringLiteral("cxCurrencyEdit1"));
    // The date and the amount share row 0. The warning in row 1 spans all four columns below them.
    rows()->addWidget(cxLabel1, 0, 0);
    rows()->addWidget(cxDateEdit1, 0, 1);
    rows()->addWidget(cxLabel2, 0, 2);
    rows()->addWidget(cxCurrencyEdit1, 0, 3);
    rows()->addWidget(cxLabel3, 1, 0, 1, 4);
    // Refinancing rates below zero and falling prices are real: any sign is taken.
    addCheck(cxCurrencyEdit1, cxLabel2,
             [this] { return FieldChecks::amountProblem(*cxCurrencyEdit1, FieldChecks::Sign::Any); });
    // The warning shows when the store already holds a value for this day in the selected row's
    // country. IsRefinancingRate chooses between the federal-funds lookup and the inflation-index
    // lookup.
    watchDay(cxDateEdit1, cxLabel3, [this](const QDate &day) {
        const QString country = this->store().selection()->rowCountryId();
        return IsRefinancingRate ? this->store().FederalFundsAvailable(day, country)
                                 : this->store().InflationIndexAvailable(day, country);
    });
}

void TAddFFRfrm::Localize(TQZDLocalizer &localizer)
{
    setWindowTitle(localizer.GetValueEx(QStringLiteral("String.Discount_rate"), true));
    cxLabel1->setText(localizer.GetValueEx(QStringLiteral("Caption.DateButton"), true));
    cxLabel2->setText(localizer.GetValueEx(QStringLiteral("String.file_input_size"), true));
    cancelButton()->setText(localizer.GetValueEx(QStringLiteral("Button.Cancel"), true));
    setWarningText(localizer.GetValueEx(QStringLiteral("String.Information_on_current_date_already_exists"), true));
}
