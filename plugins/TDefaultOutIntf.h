#pragma once

#include "TessaranSDK.h"

#include <QObject>

#include <functional>
#include <memory>

class Tdm;
class WriteBatch;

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
// One run is one write batch: it opens with the run's first value and commits when the
// run ends (Progress with value == Count), so a run costs one durable commit; a run that
// fails still ends that way and keeps what it stored. While values are stored, Progress
// lets pending events through, so the window repaints and its Cancel button works.
class TDefaultOutIntf : public QObject, public iTesaranOutputIn
{
    Q_OBJECT

public:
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

public slots:
    // Asks the running update to stop; what it stored stays.
    void Cancel();

signals:
    // A run waits on the network: show a busy bar and the Cancel button.
    void fetching();
    // Every Progress call. value == count: the run is over, hide the bar and Cancel.
    void progressChanged(int value, int count);

private:
    Tdm &m_store;
    LocalizedTexts m_texts;
    std::unique_ptr<WriteBatch> m_batch;
    bool m_cancelled = false;
};
