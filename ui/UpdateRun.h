#pragma once

#include "platform/LocalizedText.h"

#include <QWidget>

#include <functional>
#include <memory>

class QProgressBar;
class QPushButton;
class Tdm;
class TDefaultOutIntf;
class TQZDLocalizer;
class TUpdateOptFrm;
class iUpdatePlug;

// The update runs of the Update menu and what shows them in the window's status line
// while they go on: the progress bar and its Cancel button. It owns the two bank plug-ins and
// their host over the store; what a run stores reaches the window through the store's
// change announcements.
class UpdateRun : public QWidget
{
    Q_OBJECT

public:
    enum class Bank { CentralBank, EuroBank };

    explicit UpdateRun(QWidget *parent);
    ~UpdateRun() override;

    // Creates the plug-ins over the store; `dialog` asks for the days, `tell` shows why a
    // run does not start.
    void link(Tdm &store, TQZDLocalizer &localizer, TUpdateOptFrm *dialog,
              std::function<void(const LocalizedText &)> tell);
    iUpdatePlug &plug(Bank bank) const;

    // A run of the bank's rates of `toCurrency` in the selected country's currency.
    // Throws TessaranError for a run that fails; a run the user cancels is no error (what
    // it stored before stays). Returns whether the run completed.
    bool run(Bank bank, int toCurrency);
    bool running() const { return m_running; }
    // The height of the bar and its button: the status line keeps it between runs, so
    // the window never resizes itself for a run.
    int bandHeight() const { return m_height; }
    // The window closes during a run: the run is cancelled and its end is reported on
    // the console, not in a box nobody would see.
    void abandon();

    QProgressBar *cxProgressBar1;
    QPushButton *cxButtonCancelUpdate;   // stops a running update

signals:
    void runningChanged(bool running);
    // The user cancelled the run: what it stored before stays, as the text says.
    void cancelled(const LocalizedText &text);

private:
    void showBusy();
    void showProgress(int value, int count);
    void showIdle();

    Tdm *m_store = nullptr;
    std::shared_ptr<TDefaultOutIntf> m_host;
    std::shared_ptr<iUpdatePlug> m_centralBank;
    std::shared_ptr<iUpdatePlug> m_euroBank;
    int m_height = 0;
    bool m_running = false;
    bool m_abandoned = false;
    bool m_cancelled = false;
};
