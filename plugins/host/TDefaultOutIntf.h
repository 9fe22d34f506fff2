#pragma once

#include "plugins/TessaranSDK.h"

#include "store/Tdm.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>

// The localizer's two look-ups the callback hands on: the text of a dotted key with its
// first letter upper- or lower-cased, and unchanged.
struct LocalizedTexts
{
    std::function<QString(const QString &key, bool upperCaseFirst)> valueEx;
    std::function<QString(const QString &key)> valueEx2;
};

// The host's callback: stores the values of a run through the store's exchange-rate
// operations and reports the run's progress to whoever drives a progress bar.
//
// A run is written in steps: AddValue keeps the value, and a step (StepValues values, or
// what came within StepTime of the step's first value, and what is left when the run ends
// with Progress(value == Count)) is written and committed in one turn of the database
// thread (Tdm::ExchangeRatesStore). So a usual run costs one durable commit, a kill loses
// at most one step, and no other caller's write (the window's, a client's) ever joins a
// step's transaction. A failing step is undone, the steps before it stay committed, and
// its error says how many rates they kept. While values are handed over, Progress reports
// and lets pending events through (so the window repaints and its Cancel button works) at
// most every ProgressIntervalMs: a report per value would cost more than the value's
// write. The first report of a run and its end are always given.
class TDefaultOutIntf : public QObject, public iTesaranOutputIn
{
    Q_OBJECT

public:
    // The most values of one step, and the time after the step's first value at which
    // it is written.
    static constexpr int StepValues = 1000;
    static constexpr int StepTimeMs = 1000;
    static constexpr int ProgressIntervalMs = 50;

    // Without texts (an unattended run) every key answers "Untranslated", as a
    // localizer without language files does.
    explicit TDefaultOutIntf(Tdm &store, LocalizedTexts texts = {});
    ~TDefaultOutIntf() override;

    QString GetLocValue(const QString &Value, bool inUpCase) override;
    QString GetLocValueEx(const QString &Value) override;
    bool AddValue(AddValueRec Value) override;
    bool ValueAvailable(AddValueRec Value) override;
    AddValueRec GetValue(AddValueRec value) override;
    void Progress(int value, int Count) override;
    void Fetching() override;
    bool Cancelled() override;

    // The least time between two reports of a run's progress; 0 reports every value.
    void setProgressInterval(int ms) { m_progressIntervalMs = ms; }

public slots:
    // Asks the running update to stop; what it handed over before is stored.
    void Cancel();

signals:
    // A run waits on the network: show a busy bar and the Cancel button.
    void fetching();
    // A Progress call, at most every progress interval; value == count (the run is over:
    // hide the bar and Cancel) always.
    void progressChanged(int value, int count);

private:
    // Writes the kept values as one step.
    void writeStep();

    Tdm &m_store;
    LocalizedTexts m_texts;
    QList<Tdm::ExchangeRateValue> m_step;
    QElapsedTimer m_stepBegun;
    int m_progressIntervalMs = ProgressIntervalMs;
    // Since the run's last report; invalid before a run's first.
    QElapsedTimer m_progressShown;
    // The days of the run's committed rates: a day given twice is one rate kept.
    QSet<QDate> m_committedDays;
    bool m_cancelled = false;
};
