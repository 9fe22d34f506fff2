/*
 * Builds the minimum-wage dialog on EditDialog: a day and two amounts, with a warning when data
 * for that day already exists. The constructor lays out the grid in four rows and registers one
 * check per amount plus the day watcher. Localize builds each amount caption from a shared value
 * word followed by a period word in parentheses.
 */
#include "ui/dialogs/TMinimumWageFrm.h"

#include "ui/dialogs/CurrencyEdit.h"
#include "ui/dialogs/FieldChecks.h"
#include "localization/Localizer.h"
#include "store/Tdm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TMinimumWageFrm::TMinimumWageFrm(Tdm &store, QWidget *parent)
    : EditDialog(store, QStringLiteral("MinimumWageFrm"), QStringLiteral("Редактирование МРОТ"), QSize(321, 199),
                 QStringLiteral("cxButton2"), QStringLiteral("cxButton1"), parent)
    , cxLabel1(new QLabel(QStringLiteral("Дата"), this))
    , cxDateEdit1(newDateEdit(QStringLiteral("cxDateEdit1"), cxLabel1))
    , cxLabel2(new QLabel(QStringLiteral("Размер в месяц"), this))
    , cxCurrencyEdit1(new CurrencyEdit(this))
    , cxLabel3(new QLabel(QStringLiteral("Размер в час"), this))
    , cxCurrencyEdit2(new CurrencyEdit(this))
    , cxLabel4(newWarning(QStringLiteral("cxLabel4"), QStringLiteral("Данные на данную дату имеются")))
{
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxLabel2->setObjectName(QStringLiteral("cxLabel2"));
    cxLabel3->setObjectName(QStringLiteral("cxLabel3"));
    cxCurrencyEdit1->setObjectName(QStringLiteral("cxCurrencyEdit1"));
    cxCurrencyEdit2->setObjectName(QStringLiteral("cxCurrencyEdit2"));
    rows()->addWidget(cxLabel1, 0, 0);
    rows()->addWidget(cxDateEdit1, 0, 1);
    rows()->addWidget(cxLabel2, 1, 0);
    rows()->addWidget(cxCurrencyEdit1, 1, 1);
    rows()->addWidget(cxLabel3, 2, 0);
    rows()->addWidget(cxCurrencyEdit2, 2, 1);
    rows()->addWidget(cxLabel4, 3, 0, 1, 2);
    // A wage per month is above zero; a country may state none per hour.
    addCheck(cxCurrencyEdit1, cxLabel2,
             [this] { return FieldChecks::amountProblem(*cxCurrencyEdit1, FieldChecks::Sign::Positive); });
    addCheck(cxCurrencyEdit2, cxLabel3,
             [this] { return FieldChecks::amountProblem(*cxCurrencyEdit2, FieldChecks::Sign::NotNegative); });
    // The warning depends on the day alone: it shows when minimum-wage data already exists for
    // that day in the selected row's country.
    watchDay(cxDateEdit1, cxLabel4, [this](const QDate &day) {
        return this->store().MinimumWageAvailable(day, this->store().selection()->rowCountryId());
    });
}

void TMinimumWageFrm::Localize(TQZDLocalizer &localizer)
{
    // The helper passes its second argument through to GetValueEx. It is true unless a caller says
    // otherwise, and the period words below are asked for with false.
    const auto text = [&](const char *key, bool upper = true) {
        return localizer.GetValueEx(QLatin1String(key), upper);
    };
    setWindowTitle(text("String.MinimumWage_full"));
    cancelButton()->setText(text("Button.Cancel"));
    cxLabel1->setText(text("Caption.DateButton"));
    // Example shape of the caption: the value word, a space, then the period word in parentheses.
    cxLabel2->setText(text("String.Value") + QStringLiteral(" (") + text("Button.Month", false) + QLatin1Char(')'));
    cxLabel3->setText(text("String.Value") + QStringLiteral(" (") + text("Button.Day", false) + QLatin1Char(')'));
    setWarningText(text("String.Information_on_current_date_already_exists"));
}
