// The edit commands: add, edit and delete of every data kind through its dialog.
// Dated records are written for the selected country with the source "manual" (switching
// to the kind puts the country list's current row back on it); the focused record is
// read before a dialog opens.
#include "ui/MainWindow.h"

#include "ui/KindGrids.h"
#include "ui/KindTable.h"
#include "ui/UnpostedRowGuard.h"

#include "ui/dialogs/CurrencyEdit.h"
#include "ui/dialogs/EditDialogs.h"
#include "localization/Localizer.h"
#include "ui/widgets/LookupComboBox.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ModalDialog.h"
#include "store/Query.h"
#include "store/Selection.h"
#include "ui/dialogs/TAddFFRfrm.h"
#include "ui/dialogs/TCountryEdtFrm.h"
#include "ui/dialogs/TExchangeRateEdtFrm.h"
#include "ui/dialogs/TMinimumWageFrm.h"
#include "ui/dialogs/TNDSFrm1.h"
#include "store/Tdm.h"
#include "platform/TessaranError.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

const QString Manual = QStringLiteral("manual");

// A field of the focused record (an edit command runs on a list that has one).
QVariant focused(Query *query, const char *field)
{
    return query->FieldByName(QLatin1String(field)).Value();
}

QDate focusedDay(Query *query)
{
    return query->FieldByName(QStringLiteral("DayDate")).AsDate();
}

Currency focusedAmount(Query *query, const char *field)
{
    return query->FieldByName(QLatin1String(field)).AsCurrency();
}

QString focusedId(Query *query)
{
    return focused(query, "id").toString();
}

} // namespace

void TMainFrm::switchKind(Kind kind, bool edit)
{
    // A country row inserted in place and not posted gives way to the command.
    if (m_unposted)
        m_unposted->cancel();
    QRadioButton *radio = m_grids->entry(kind).radio;
    if (radio->isChecked())
        cxRadioButton1Click();
    else
        radio->setChecked(true);
    if (edit && kindQuery(kind)->RecNo() < 0)
        throw TessaranError(QStringLiteral("The list is empty: there is no record to edit"));
}

// Exchange rates. A rate is identified by its day and currency pair: OK writes the
// record of the dialog's day and currency, updating it when it exists.
void TMainFrm::editExchangeRate(Kind kind, bool edit)
{
    switchKind(kind, edit);
    TExchangeRateEdtFrm &dialog = *m_dialogs->ExchangeRateEdtFrm;
    Query *rates = m_dm->mqryExchangeRate;
    if (edit) {
        dialog.cxDateEdit1->setDate(focusedDay(rates));
        dialog.cxCurrencyEdit1->setAmount(focusedAmount(rates, "FromNumberUnits"));
        dialog.cxCurrencyEdit2->setAmount(focusedAmount(rates, "ToNumberUnits"));
        dialog.cxLookupComboBox1->setEditValue(focused(rates, "ToCurrency"));
    } else {
        dialog.cxDateEdit1->setDate(QDate::currentDate());
        dialog.cxCurrencyEdit2->setAmount(Currency::fromUnits(Currency::Scale));
        dialog.cxLookupComboBox1->setEditValue(cxLookupComboBox1->editValue());
    }
    if (ModalDialog::exec(dialog) != QDialog::Accepted)
        return;

    const int from = m_dm->selection()->countryCurrency();
    if (from <= 0)
        throw TessaranError(QZDLocalizer1->GetValueEx(QStringLiteral("Message.NoCountryCurrency"), true));
    const int to = dialog.chosenCurrency();
    if (to <= 0)
        throw TessaranError(QZDLocalizer1->GetValueEx(QStringLiteral("Message.NoCurrencyInDialog"), true));
    const QDate day = dialog.cxDateEdit1->date();
    const QString existing = m_dm->ExchangeRateAvailable(to, from, day);
    if (existing.isEmpty())
        m_dm->ExchangeRateAdd(from, to, dialog.cxCurrencyEdit1->amount(), dialog.cxCurrencyEdit2->amount(), day, Manual);
    else
        m_dm->ExchangeRateEdit(existing, from, to, dialog.cxCurrencyEdit1->amount(), dialog.cxCurrencyEdit2->amount(),
                               day, Manual);
    reopenKind(kind);
}

void TMainFrm::dxBarButton6Click() { editExchangeRate(Kind::ExchangeRates, false); }
void TMainFrm::dxBarButton7Click() { editExchangeRate(Kind::ExchangeRates, true); }
void TMainFrm::dxBarButton8Click() { deleteRecord(Kind::ExchangeRates); }

// Refinancing rate and inflation index share a dialog. Add always adds; edit rewrites
// the focused record.
void TMainFrm::editDatedValue(Kind kind, bool edit)
{
    switchKind(kind, edit);
    TAddFFRfrm &dialog = *m_dialogs->AddFFRfrm;
    Query *records = kindQuery(kind);
    dialog.IsRefinancingRate = kind == Kind::RefinancingRate;
    dialog.setWindowTitle(QZDLocalizer1->GetValueEx(
        dialog.IsRefinancingRate ? QStringLiteral("String.Discount_rate") : QStringLiteral("String.Consumer_price_index"),
        true));
    dialog.cxDateEdit1->setDate(edit ? focusedDay(records) : QDate::currentDate());
    dialog.cxCurrencyEdit1->setAmount(edit ? focusedAmount(records, "mvalue") : Currency());
    const QString id = edit ? focusedId(records) : QString();
    if (ModalDialog::exec(dialog) != QDialog::Accepted)
        return;

    const Currency amount = dialog.cxCurrencyEdit1->amount();
    const QDate day = dialog.cxDateEdit1->date();
    if (kind == Kind::RefinancingRate) {
        if (id.isEmpty())
            m_dm->FederalFundsRateAdd(amount, day, Manual);
        else
            m_dm->FederalFundsRateEdit(id, amount, day, Manual);
    } else {
        if (id.isEmpty())
            m_dm->InflationIndexAdd(amount, day, Manual);
        else
            m_dm->InflationIndexEdit(id, amount, day, Manual);
    }
    reopenKind(kind, id);
}

void TMainFrm::dxBarButton12Click() { editDatedValue(Kind::RefinancingRate, false); }
void TMainFrm::dxBarButton13Click() { editDatedValue(Kind::RefinancingRate, true); }
void TMainFrm::dxBarButton14Click() { deleteRecord(Kind::RefinancingRate); }
void TMainFrm::dxBarButton22Click() { editDatedValue(Kind::InflationIndex, false); }
void TMainFrm::dxBarButton23Click() { editDatedValue(Kind::InflationIndex, true); }
void TMainFrm::dxBarButton24Click() { deleteRecord(Kind::InflationIndex); }

// Minimum wage: the list is reloaded after Cancel too. Add keeps the amounts last entered.
void TMainFrm::editMinimumWage(Kind kind, bool edit)
{
    switchKind(kind, edit);
    TMinimumWageFrm &dialog = *m_dialogs->MinimumWageFrm;
    Query *wages = m_dm->mqryMinimumWage;
    QString id;
    if (edit) {
        dialog.cxDateEdit1->setDate(focusedDay(wages));
        dialog.cxCurrencyEdit1->setAmount(focusedAmount(wages, "mValue"));
        dialog.cxCurrencyEdit2->setAmount(focusedAmount(wages, "mValueInDay"));
        id = focusedId(wages);
    } else {
        dialog.cxDateEdit1->setDate(QDate::currentDate());
    }
    if (ModalDialog::exec(dialog) != QDialog::Accepted) {
        reopenKind(kind);
        return;
    }

    const QDate day = dialog.cxDateEdit1->date();
    if (id.isEmpty())
        m_dm->MinimumWageAdd(day, dialog.cxCurrencyEdit1->amount(), dialog.cxCurrencyEdit2->amount(), Manual);
    else
        m_dm->MinimumWageEdit(id, day, dialog.cxCurrencyEdit1->amount(), dialog.cxCurrencyEdit2->amount(), Manual);
    reopenKind(kind, id);
}

void TMainFrm::dxBarButton9Click() { editMinimumWage(Kind::MinimumWage, false); }
void TMainFrm::dxBarButton10Click() { editMinimumWage(Kind::MinimumWage, true); }
void TMainFrm::dxBarButton11Click() { deleteRecord(Kind::MinimumWage); }

// Kind::VAT: a rate and its description, no day.
void TMainFrm::editVAT(Kind kind, bool edit)
{
    switchKind(kind, edit);
    TNDSFrm1 &dialog = *m_dialogs->NDSFrm1;
    Query *rates = m_dm->mqryVAT;
    dialog.cxCurrencyEdit1->setAmount(edit ? focusedAmount(rates, "mvalue") : Currency());
    dialog.cxTextEdit1->setText(edit ? focused(rates, "Description").toString() : QString());
    const QString id = edit ? focusedId(rates) : QString();
    if (ModalDialog::exec(dialog) != QDialog::Accepted)
        return;

    if (id.isEmpty())
        m_dm->VATAdd(dialog.cxCurrencyEdit1->amount(), dialog.cxTextEdit1->text(), Manual);
    else
        m_dm->VATEdit(id, dialog.cxCurrencyEdit1->amount(), dialog.cxTextEdit1->text(), Manual);
    reopenKind(kind, id);
}

void TMainFrm::dxBarButton25Click() { editVAT(Kind::VAT, false); }
void TMainFrm::dxBarButton26Click() { editVAT(Kind::VAT, true); }
void TMainFrm::dxBarButton27Click() { deleteRecord(Kind::VAT); }

// Kind::Countries are edited in the country list itself: the dialog posts the row (and stays
// open while the row is refused); whatever did not post is cancelled, an insertion too.
// The list is not reopened and the country selector not rebuilt.
void TMainFrm::editCountry(Kind kind, bool edit)
{
    switchKind(kind, edit);
    Query *countries = m_dm->myqryCountry;
    if (edit)
        countries->Edit();
    else
        countries->Insert();
    const auto undo = qScopeGuard([countries] { countries->Cancel(); });
    ModalDialog::exec(*m_dialogs->CountryEdtFrm);
}

void TMainFrm::dxBarButton16Click() { editCountry(Kind::Countries, false); }
void TMainFrm::dxBarButton17Click() { editCountry(Kind::Countries, true); }
void TMainFrm::dxBarButton18Click() { deleteRecord(Kind::Countries); }

// Deletion asks first. An empty list has nothing to delete: it says so and asks nothing.
void TMainFrm::deleteRecord(Kind kind)
{
    switchKind(kind);
    Query *records = kindQuery(kind);
    if (records->RecNo() < 0)
        throw TessaranError(QZDLocalizer1->GetValueEx(QStringLiteral("Message.EmptyList"), true));
    if (MessageBox::question(this, QZDLocalizer1->GetValueEx(QStringLiteral("String.Confirm_deletion"), true),
                             QZDLocalizer1->GetValueEx(QStringLiteral("String.RemoveCurrentRecord"), true))
        != QMessageBox::Yes)
        return;
    records->Delete();
    reopenKind(kind);
}

// The shown list has nothing to edit or delete when it is empty: its kind's commands are
// disabled, in the menu and the context menu alike, until a record comes. The lists of
// the other kinds are read when their command switches to them.
void TMainFrm::followRecordCounts()
{
    struct Changes
    {
        StoreChange::Table table;
        QList<QAction *> actions;
    };
    QList<Changes> kinds;
    for (const KindGrids::Entry &entry : m_grids->entries()) {
        QList<QAction *> actions;
        for (const KindDescriptor::Command &command : {entry.descriptor->commands[1], entry.descriptor->commands[2]})
            actions << findChild<QAction *>(QLatin1String(command.name));
        kinds.append({entry.kind, actions});
    }
    Selection *selection = m_dm->selection();
    const auto follow = [selection, kinds] {
        for (const Changes &kind : kinds) {
            Query *records = selection->query(kind.table);
            const bool empty = kind.table == selection->kind() && records->Active() && records->RecordCount() == 0;
            for (QAction *action : kind.actions)
                action->setEnabled(!empty);
        }
    };
    for (const Changes &kind : kinds) {
        Query *records = selection->query(kind.table);
        connect(records, &Query::reset, this, follow);
        connect(records, &Query::rowInserted, this, follow);
        connect(records, &Query::rowRemoved, this, follow);
        connect(records, &Query::rowChanged, this, follow);
    }
    connect(selection, &Selection::kindChanged, this, follow);
    follow();
}
