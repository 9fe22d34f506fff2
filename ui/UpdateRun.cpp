/*
 * Runs one bank-rate update through one of two plug-ins and shows its progress bar and Cancel
 * button while it runs. link must come before plug, run or abandon: it builds the host over the
 * store and one dialog front shared by both plug-ins, sets both up with that host, and connects
 * the host's fetching and progress signals to the bar. run fills the chosen plug-in's options from
 * the selected country row, flags the run, executes it and hides the bar through a scope guard
 * however it ends. The Cancel button and abandon both stop a run through the host's Cancel, and
 * their flags decide whether the resulting TessaranError is reported or rethrown.
 */
#include "ui/UpdateRun.h"

#include "platform/ConsoleReport.h"
#include "platform/TessaranError.h"
#include "plugins/BankSettings.h"
#include "plugins/TCBRUpdatePlug.h"
#include "plugins/TECBUpdatePlug.h"
#include "plugins/dialog/DialogUpdateFront.h"
#include "plugins/dialog/LocalizerTexts.h"
#include "plugins/host/TDefaultOutIntf.h"
#include "store/Selection.h"
#include "store/Tdm.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

UpdateRun::UpdateRun(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel4"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxProgressBar1 = new QProgressBar(this);
    cxProgressBar1->setObjectName(QStringLiteral("cxProgressBar1"));
    cxButtonCancelUpdate = new QPushButton(QStringLiteral("Отмена"), this);
    cxButtonCancelUpdate->setObjectName(QStringLiteral("cxButtonCancelUpdate"));
    cxButtonCancelUpdate->setMinimumSize(75, 25);
    layout->addWidget(cxProgressBar1, 1);
    layout->addWidget(cxButtonCancelUpdate);
    // Fixed to the taller child's hint, and bandHeight reports the same number, so the status line
    // can keep that height while this widget is hidden.
    m_height = qMax(cxProgressBar1->sizeHint().height(), cxButtonCancelUpdate->sizeHint().height());
    setFixedHeight(m_height);
    // Hidden until the host announces a fetch.
    showIdle();
}

UpdateRun::~UpdateRun() = default;

void UpdateRun::link(Tdm &store, TQZDLocalizer &localizer, TUpdateOptFrm *dialog,
                     std::function<void(const LocalizedText &)> tell)
{
    m_store = &store;
    m_host = std::make_shared<TDefaultOutIntf>(store, LocalizerTexts(localizer));
    // One front for both plug-ins, so both ask through the same dialog and tell through the same
    // callback.
    const auto front = std::make_shared<DialogUpdateFront>(dialog, std::move(tell));
    m_centralBank = std::make_shared<TCBRUpdatePlug>(front);
    m_euroBank = std::make_shared<TECBUpdatePlug>(front);
    for (const std::shared_ptr<iUpdatePlug> &plug : {m_centralBank, m_euroBank}) {
        plug->Initialize();
        plug->SetCalBackIntf(m_host);
    }
    connect(m_host.get(), &TDefaultOutIntf::fetching, this, &UpdateRun::showBusy);
    connect(m_host.get(), &TDefaultOutIntf::progressChanged, this, &UpdateRun::showProgress);
    // m_cancelled is set before the host is told, so when Execute throws, run already knows the
    // user stopped it.
    connect(cxButtonCancelUpdate, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        m_host->Cancel();
    });
}

iUpdatePlug &UpdateRun::plug(Bank bank) const
{
    // Any value other than CentralBank gives the euro plug-in; before link both pointers are
    // empty.
    return bank == Bank::CentralBank ? *m_centralBank : *m_euroBank;
}

bool UpdateRun::run(Bank bank, int toCurrency)
{
    Selection *selection = m_store->selection();
    selection->alignCountryRow();
    CostomOptinsAndParam options;
    options.Country = selection->rowCountryName();
    options.CurrencyDeciminal = selection->rowCountryCurrency();
    options.ToCurrencyDeciminal = toCurrency;
    // The letter code names the European Central Bank's series.
    const QByteArray letter = m_store->LetterCodeByNumeric(toCurrency).toLatin1().left(3);
    // left(3) bounds the copy to three bytes; a shorter code leaves the remaining elements of
    // ToCurrencyLetter as they were.
    std::copy(letter.cbegin(), letter.cend(), options.ToCurrencyLetter.begin());
    iUpdatePlug &bankPlug = plug(bank);
    // Read at every run, so that a proxy stored meanwhile counts; without one the
    // system's proxy configuration applies.
    if (const std::optional<InetConnetOpt> connection = StoredConnectOptions())
        bankPlug.SetConnectOptoins(*connection);
    bankPlug.SetCustomOptoins(options);

    // The window goes on working during a run, but the commands wait for its end: a
    // second run would be refused and its end would hide the first one's bar. Whatever
    // way the run ends, the bar and its Cancel button go.
    m_running = true;
    // Both flags are cleared for each run, so an earlier run's cancel cannot silence this run's
    // failure.
    m_abandoned = false;
    m_cancelled = false;
    emit runningChanged(true);
    // The guard fires on return and on a rethrow alike.
    const auto runEnded = qScopeGuard([this] {
        showIdle();
        m_running = false;
        emit runningChanged(false);
    });
    try {
        return bankPlug.Execute();
    } catch (const TessaranError &error) {
        // Abandoning wins over cancelling: if both flags are set, the error goes to the console.
        if (m_abandoned)
            ReportOnConsole(error.message());
        else if (m_cancelled)
            emit cancelled(error.text());
        else
            throw;
        // Reached only when the error was absorbed.
        return false;
    }
}

void UpdateRun::abandon()
{
    // Outside a run there is nothing to stop, and before link m_host is empty.
    if (!m_running)
        return;
    m_abandoned = true;
    m_host->Cancel();
}

void UpdateRun::showBusy()
{
    show();
    // A range of 0..0 makes the bar a busy indicator until the first progress report sets a
    // maximum.
    cxProgressBar1->setRange(0, 0);
    cxProgressBar1->reset();
    cxProgressBar1->show();
    cxButtonCancelUpdate->show();
}

void UpdateRun::showProgress(int value, int count)
{
    // The band hides itself once the last step is reported: (5, 5) hides it, (3, 5) shows three of
    // five.
    const bool over = value == count;
    setVisible(!over);
    cxProgressBar1->setVisible(!over);
    cxButtonCancelUpdate->setVisible(!over);
    // The maximum goes first because QProgressBar ignores a value outside its range: after
    // showBusy's 0..0, setValue(3) alone would do nothing.
    cxProgressBar1->setMaximum(count);
    cxProgressBar1->setValue(value);
}

void UpdateRun::showIdle()
{
    hide();
    cxProgressBar1->hide();
    cxButtonCancelUpdate->hide();
}
