/*
 * Builds the VAT dialog on EditDialog: a rate that may be zero but not negative, and a
 * description. The description's length limit is taken from the VAT query's column each time the
 * dialog is shown. Only the two field checks are registered, with no day watcher.
 */
#include "ui/dialogs/TNDSFrm1.h"

#include "ui/dialogs/CurrencyEdit.h"
#include "ui/dialogs/FieldChecks.h"
#include "store/Tdm.h"
#include "localization/Localizer.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>

TNDSFrm1::TNDSFrm1(Tdm &store, QWidget *parent)
    : EditDialog(store, QStringLiteral("NDSFrm1"), QStringLiteral("VATFrm"), QSize(254, 143), QStringLiteral("cxButton2"),
                 QStringLiteral("cxButton1"), parent)
    , cxLabel1(new QLabel(QStringLiteral("Значение"), this))
    , cxCurrencyEdit1(new CurrencyEdit(this))
    , cxLabel2(new QLabel(QStringLiteral("Описание"), this))
    , cxTextEdit1(new QLineEdit(this))
{
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxCurrencyEdit1->setObjectName(QStringLiteral("cxCurrencyEdit1"));
    cxLabel2->setObjectName(QStringLiteral("cxLabel2"));
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    rows()->addWidget(cxLabel1, 0, 0);
    rows()->addWidget(cxCurrencyEdit1, 0, 1);
    rows()->addWidget(cxLabel2, 1, 0, 1, 2);
    rows()->addWidget(cxTextEdit1, 2, 0, 1, 2);
    // NotNegative lets a zero rate through.
    addCheck(cxCurrencyEdit1, cxLabel1,
             [this] { return FieldChecks::amountProblem(*cxCurrencyEdit1, FieldChecks::Sign::NotNegative); });
    // The check reads the editor's current limit, which is the column size set in showEvent. The
    // description is checked as not required.
    addCheck(cxTextEdit1, cxLabel2,
             [this] { return FieldChecks::textProblem(cxTextEdit1->text(), cxTextEdit1->maxLength(), false); });
}

void TNDSFrm1::showEvent(QShowEvent *event)
{
    // The description's column says how long it can be.
    Query *rates = store().mqryVAT;
    // With an inactive query the editor keeps its previous limit, which at first is QLineEdit's
    // default.
    if (rates->Active())
        cxTextEdit1->setMaxLength(rates->FieldByName(QStringLiteral("Description")).def().size);
    // The limit is set before the base class shows the dialog, so it is in place before the user
    // types.
    EditDialog::showEvent(event);
}

void TNDSFrm1::Localize(TQZDLocalizer &localizer)
{
    setWindowTitle(localizer.GetValueEx(QStringLiteral("String.Value_added_tax"), true));
    cancelButton()->setText(localizer.GetValueEx(QStringLiteral("Button.Cancel"), true));
    cxLabel1->setText(localizer.GetValueEx(QStringLiteral("String.Value"), true));
    cxLabel2->setText(localizer.GetValueEx(QStringLiteral("Group.Description"), true));
}
