// The update commands: exchange rates from the central bank and from the European Central
// Bank, run by the update band across the bottom of the window (UpdateRun).
#include "ui/MainWindow.h"

#include "localization/LocalizedMessage.h"
#include "localization/Localizer.h"
#include "platform/TessaranError.h"
#include "plugins/TCBRUpdatePlug.h"
#include "plugins/TECBUpdatePlug.h"
#include "plugins/dialog/TUpdateOptFrm.h"
#include "store/Selection.h"
#include "store/Tdm.h"
#include "ui/widgets/MessageBox.h"

#include <QAction>
#include <QRadioButton>
#include <QStatusBar>

void TMainFrm::createUpdate()
{
    UpdateOptFrm = new TUpdateOptFrm(this);
    addCaptionPass([this] { UpdateOptFrm->Localize(*QZDLocalizer1); });
    Panel4->link(*m_dm, *QZDLocalizer1, UpdateOptFrm,
                 [this](const LocalizedText &text) {
                     MessageBox::warning(this, windowTitle(), LocalizedMessage(*QZDLocalizer1, text));
                 });
    // The central bank's command keeps the window's localized caption (its plug-in's own
    // caption is a language-file key, and it has no icon); the second one shows its
    // plug-in's caption and icon.
    const CaptionAndIconRec ecb = Panel4->plug(UpdateRun::Bank::EuroBank).GetCaptionAndIcon();
    dxBarButton33->setText(ecb.ItemCaption);
    dxBarButton33->setIcon(ecb.ItemIcon);
    connect(Panel4, &UpdateRun::runningChanged, this, &TMainFrm::offerUpdateSources);
    // A run the user cancelled is no failure: the status line tells what stayed stored.
    connect(Panel4, &UpdateRun::cancelled, this,
            [this](const LocalizedText &text) { statusBar()->showMessage(LocalizedMessage(*QZDLocalizer1, text)); });
    connect(m_dm->selection(), &Selection::countryChanged, this, &TMainFrm::offerUpdateSources);
    offerUpdateSources();
}

// The command of the source that serves the selected country's currency is offered: the
// central bank's for the rouble, the European Central Bank's for the euro. For any other
// currency both stay offered, and each says which countries it serves. While a run goes
// on, the commands wait for its end.
void TMainFrm::offerUpdateSources()
{
    const bool idle = !Panel4->running();
    const int currency = m_dm->selection()->countryCurrency();
    dxBarButton1->setEnabled(idle && currency != ECBEuroCode);
    dxBarButton33->setEnabled(idle && currency != CBRRoubleCode);
}

// The rates of the currency selector's currency in the selected country's currency (the
// rouble: the bank's rates are prices in roubles).
void TMainFrm::dxBarButton1Click()
{
    runUpdate(UpdateRun::Bank::CentralBank);
}

// The rates of the chosen currency against the euro: the selected country's currency must
// be the euro.
void TMainFrm::dxBarButton33Click()
{
    runUpdate(UpdateRun::Bank::EuroBank);
}

void TMainFrm::runUpdate(UpdateRun::Bank bank)
{
    Selection *selection = m_dm->selection();
    selection->alignCountryRow();
    if (selection->rowCountryId().isEmpty())
        throw TessaranError(QZDLocalizer1->GetValueEx(QStringLiteral("Message.NoCountrySelected"), true));
    if (selectedCurrency() <= 0)
        throw TessaranError(
            QZDLocalizer1->GetValueEx(QStringLiteral("Message.NoCurrencyChosen"), true).arg(cxRadioButton1->text()));
    Panel4->run(bank, selectedCurrency());
}
