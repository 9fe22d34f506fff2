// The update commands: exchange rates from the central bank and from the European Central
// Bank through the built-in plug-ins, with the progress bar and its Cancel button across
// the bottom of the window.
#include "ui/MainWindow.h"

#include "plugins/BankSettings.h"
#include "platform/ConsoleReport.h"
#include "plugins/dialog/DialogUpdateFront.h"
#include "localization/Localizer.h"
#include "plugins/dialog/LocalizerTexts.h"
#include "ui/widgets/MessageBox.h"
#include "store/Selection.h"
#include "plugins/TCBRUpdatePlug.h"
#include "plugins/host/TDefaultOutIntf.h"
#include "plugins/TECBUpdatePlug.h"
#include "plugins/dialog/TUpdateOptFrm.h"
#include "store/Tdm.h"
#include "platform/TessaranError.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

void TMainFrm::createUpdate()
{
    UpdateOptFrm = new TUpdateOptFrm(this);
    addCaptionPass([this] { UpdateOptFrm->Localize(*QZDLocalizer1); });
    m_host = std::make_shared<TDefaultOutIntf>(*m_dm, LocalizerTexts(*QZDLocalizer1));
    const auto front = std::make_shared<DialogUpdateFront>(
        UpdateOptFrm, [this](const QString &text) { MessageBox::warning(this, windowTitle(), text); });
    m_plug = std::make_shared<TCBRUpdatePlug>(front);
    m_ecbPlug = std::make_shared<TECBUpdatePlug>(front);
    for (const std::shared_ptr<iUpdatePlug> &plug : {m_plug, m_ecbPlug}) {
        plug->Initialize();
        plug->SetCalBackIntf(m_host);
    }
    // The central bank's command keeps the window's localized caption (its plug-in's own
    // caption is a language-file key, and it has no icon); the second one shows its
    // plug-in's caption and icon.
    const CaptionAndIconRec ecb = m_ecbPlug->GetCaptionAndIcon();
    dxBarButton33->setText(ecb.ItemCaption);
    dxBarButton33->setIcon(ecb.ItemIcon);
    connect(m_host.get(), &TDefaultOutIntf::fetching, this, &TMainFrm::showUpdateBusy);
    connect(m_host.get(), &TDefaultOutIntf::progressChanged, this, &TMainFrm::showUpdateProgress);
    connect(cxButtonCancelUpdate, &QPushButton::clicked, m_host.get(), &TDefaultOutIntf::Cancel);
    connect(m_dm->selection(), &Selection::countryChanged, this, &TMainFrm::offerUpdateSources);
    offerUpdateSources();
}

// The command of the source that serves the selected country's currency is offered: the
// central bank's for the rouble, the European Central Bank's for the euro. For any other
// currency both stay offered, and each says which countries it serves.
void TMainFrm::offerUpdateSources()
{
    if (m_updateRunning)
        return;
    const int currency = m_dm->selection()->countryCurrency();
    dxBarButton1->setEnabled(currency != ECBEuroCode);
    dxBarButton33->setEnabled(currency != CBRRoubleCode);
}

void TMainFrm::showUpdateBusy()
{
    cxProgressBar1->setRange(0, 0);
    cxProgressBar1->reset();
    cxProgressBar1->show();
    cxButtonCancelUpdate->show();
}

void TMainFrm::showUpdateProgress(int value, int count)
{
    const bool over = value == count;
    cxProgressBar1->setVisible(!over);
    cxButtonCancelUpdate->setVisible(!over);
    cxProgressBar1->setMaximum(count);
    cxProgressBar1->setValue(value);
}

// The rates of the currency selector's currency in the selected country's currency (the
// rouble: the bank's rates are prices in roubles). The lists are reloaded after a run that
// fetched anything, also after a failed one: what it stored before the failure stays.
void TMainFrm::dxBarButton1Click()
{
    runUpdate(*m_plug);
}

// The rates of the chosen currency against the euro: the selected country's currency must
// be the euro.
void TMainFrm::dxBarButton33Click()
{
    runUpdate(*m_ecbPlug);
}

void TMainFrm::runUpdate(iUpdatePlug &plug)
{
    Selection *selection = m_dm->selection();
    selection->alignCountryRow();
    if (selection->rowCountryId().isEmpty())
        throw TessaranError(QZDLocalizer1->GetValueEx(QStringLiteral("Message.NoCountrySelected"), true));
    CostomOptinsAndParam options;
    options.Country = selection->rowCountryName();
    options.CurrencyDeciminal = selection->rowCountryCurrency();
    options.ToCurrencyDeciminal = selectedCurrency();
    if (options.ToCurrencyDeciminal <= 0)
        throw TessaranError(
            QZDLocalizer1->GetValueEx(QStringLiteral("Message.NoCurrencyChosen"), true).arg(cxRadioButton1->text()));
    // The letter code names the European Central Bank's series.
    Query *currencies = m_dm->mqryCountryEx;
    const int numeric = currencies->fieldIndex(QStringLiteral("NumericCode"));
    const int letter = currencies->fieldIndex(QStringLiteral("LetterCode"));
    for (int row = 0; row < currencies->rowCount() && numeric >= 0 && letter >= 0; ++row) {
        if (currencies->rowValue(row, numeric).toInt() == options.ToCurrencyDeciminal) {
            const QByteArray code = currencies->rowValue(row, letter).toString().toLatin1().left(3);
            std::copy(code.cbegin(), code.cend(), options.ToCurrencyLetter.begin());
            break;
        }
    }
    // Read at every run, so that a proxy stored meanwhile counts; without one the
    // system's proxy configuration applies.
    if (const std::optional<InetConnetOpt> connection = StoredConnectOptions())
        plug.SetConnectOptoins(*connection);
    plug.SetCustomOptoins(options);

    // The window goes on working during a run, but the command waits for its end: a
    // second run would be refused and its end would hide the first one's bar. Whatever
    // way the run ends, the bar and its Cancel button go.
    dxBarButton1->setEnabled(false);
    dxBarButton33->setEnabled(false);
    m_updateRunning = true;
    const auto runEnded = qScopeGuard([this] {
        cxProgressBar1->hide();
        cxButtonCancelUpdate->hide();
        m_updateRunning = false;
        m_closing = false;
        offerUpdateSources();
    });
    bool completed = false;
    try {
        completed = plug.Execute();
    } catch (const TessaranError &error) {
        if (m_closing) {
            ReportOnConsole(error.message());
            return;
        }
        try {
            reopenKind(ExchangeRates);
        } catch (const TessaranError &reloadError) {
            throw TessaranError(error.message() + QStringLiteral(" Reloading the exchange rates failed too: ")
                                + reloadError.message());
        }
        throw;
    }
    if (completed)
        reopenKind(ExchangeRates);
}
