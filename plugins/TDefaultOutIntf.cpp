/*
 * Implements the host callback over the store. Exchange-rate values go into one write batch, which
 * the first AddValue of a run creates and which Progress commits when value equals Count.
 * Localized texts are passed to the optional look-ups. The cancel flag is set by the Cancel slot
 * and cleared when a run starts fetching or ends.
 */
#include "TDefaultOutIntf.h"

#include "Tdm.h"
#include "WriteBatch.h"

#include <QCoreApplication>

namespace {

const QString untranslated = QStringLiteral("Untranslated");

} // namespace

TDefaultOutIntf::TDefaultOutIntf(Tdm &store, LocalizedTexts texts)
    : m_store(store), m_texts(std::move(texts))
{
}

TDefaultOutIntf::~TDefaultOutIntf() = default;

QString TDefaultOutIntf::GetLocValue(const QString &Value, bool inUpCase)
{
    return m_texts.valueEx ? m_texts.valueEx(Value, inUpCase) : untranslated;
}

QString TDefaultOutIntf::GetLocValueEx(const QString &Value)
{
    return m_texts.valueEx2 ? m_texts.valueEx2(Value) : untranslated;
}

bool TDefaultOutIntf::AddValue(AddValueRec Value)
{
    // Values of any other kind are refused with false and touch neither the batch nor the store.
    if (Value.typedata != ExchangeRateData)
        return false;
    if (!m_batch)
        m_batch = std::make_unique<WriteBatch>(m_store.store());
    const QString id = m_store.ExchangeRateAvailable(Value.par2, Value.par1, Value.Date);
    const QString source = QStringLiteral("internet");
    // An empty id means no rate is stored yet for that pair and day, so one is added; otherwise
    // that rate is overwritten.
    if (id.isEmpty())
        m_store.ExchangeRateAdd(Value.par1, Value.par2, Value.Value1, Value.Value2, Value.Date, source);
    else
        m_store.ExchangeRateEdit(id, Value.par1, Value.par2, Value.Value1, Value.Value2, Value.Date, source);
    return true;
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
    if (value == Count) {
        // Cleared here so the next run starts uncancelled.
        m_cancelled = false;
        // Taken out first: a failed commit must not leave the batch for the next run.
        const std::unique_ptr<WriteBatch> batch = std::move(m_batch);
        // The signal goes out before the commit, so listeners see the end of the run even if the
        // commit throws.
        emit progressChanged(value, Count);
        if (batch)
            batch->commit();
        return;
    }
    emit progressChanged(value, Count);
    QCoreApplication::processEvents();
}

void TDefaultOutIntf::Fetching()
{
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
