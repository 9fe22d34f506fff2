/*
 * Implements the host callback a bank plug-in talks to during a run. Exchange-rate values handed
 * to AddValue are gathered in m_step and passed to Tdm::ExchangeRatesStore by writeStep, either
 * when the step fills, when its time is up, or when Progress reports the run's end.
 * m_committedDays collects the days of each stored step, only so that a failing step's error can
 * say how much is kept. Progress throttles its signal with a timer and lets pending events run, so
 * a Cancel slot call can set the flag the plug-in polls through Cancelled.
 */
#include "plugins/host/TDefaultOutIntf.h"

#include "platform/TessaranError.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <utility>

namespace {

// The answer of both look-ups when their function was not given.
const QString untranslated = QStringLiteral("Untranslated");

} // namespace

TDefaultOutIntf::TDefaultOutIntf(Tdm &store, LocalizedTexts texts)
    : m_store(store), m_texts(std::move(texts))
{
}

TDefaultOutIntf::~TDefaultOutIntf() = default;

QString TDefaultOutIntf::GetLocValue(const QString &Value, bool inUpCase)
{
    // An empty std::function tests false, so a default LocalizedTexts answers untranslated.
    return m_texts.valueEx ? m_texts.valueEx(Value, inUpCase) : untranslated;
}

QString TDefaultOutIntf::GetLocValueEx(const QString &Value)
{
    return m_texts.valueEx2 ? m_texts.valueEx2(Value) : untranslated;
}

bool TDefaultOutIntf::AddValue(AddValueRec Value)
{
    // Values of any other type are refused with false and not kept.
    if (Value.typedata != ExchangeRateData)
        return false;
    // The step's clock starts with its first value, so StepTimeMs is measured from that value; the
    // time is only checked when a value arrives, so a step is never written by time alone.
    if (m_step.isEmpty())
        m_stepBegun.start();
    m_step << Tdm::ExchangeRateValue{Value.par1, Value.par2, Value.Value1, Value.Value2, Value.Date};
    if (m_step.size() >= StepValues || m_stepBegun.elapsed() >= StepTimeMs)
        writeStep();
    return true;
}

void TDefaultOutIntf::writeStep()
{
    // Taken out first: a failed step must not be written again with the next.
    const QList<Tdm::ExchangeRateValue> step = std::exchange(m_step, {});
    if (step.isEmpty())
        return;
    try {
        m_store.ExchangeRatesStore(step, QStringLiteral("internet"));
    } catch (const TessaranError &error) {
        // A set of days: a day stored twice by earlier steps counts once in the message.
        const qsizetype kept = m_committedDays.size();
        throw TessaranError("Bank.StepFailed",
                            QStringLiteral("Storing a step of %1 rates failed: %2; %3 rates of the earlier steps "
                                           "stay stored."),
                            {QString::number(step.size()), error.text(), QString::number(kept)});
    }
    // Days are recorded only after the store call returned, so a failed step adds none.
    for (const Tdm::ExchangeRateValue &rate : step)
        m_committedDays.insert(rate.DayDate);
}

bool TDefaultOutIntf::ValueAvailable(AddValueRec)
{
    return false;
}

AddValueRec TDefaultOutIntf::GetValue(AddValueRec value)
{
    return value;
}

void TDefaultOutIntf::Progress(int value, int Count)
{
    // The run's end: it clears the cancel flag and invalidates the report timer so the next run's
    // first report is shown at once; the scope guard clears the days even when the last write
    // throws.
    if (value == Count) {
        m_cancelled = false;
        m_progressShown.invalidate();
        const auto nextRun = qScopeGuard([this] { m_committedDays.clear(); });
        emit progressChanged(value, Count);
        writeStep();
        return;
    }
    // With the default 50 ms: a report at 0 ms is shown, one at 30 ms is dropped, one at 55 ms is
    // shown.
    if (m_progressShown.isValid() && m_progressShown.elapsed() < m_progressIntervalMs)
        return;
    m_progressShown.start();
    emit progressChanged(value, Count);
    // Lets the window repaint and deliver a Cancel click while the plug-in's loop holds the
    // thread.
    QCoreApplication::processEvents();
}

void TDefaultOutIntf::Fetching()
{
    // A Cancel left from an earlier run must not stop the one that is starting.
    m_cancelled = false;
    emit fetching();
}

bool TDefaultOutIntf::Cancelled()
{
    return m_cancelled;
}

void TDefaultOutIntf::Cancel()
{
    m_cancelled = true;
}
