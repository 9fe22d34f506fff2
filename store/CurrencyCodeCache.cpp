/*
 * Looks a name up under the lock, calls resolve() outside the lock on a miss, and stores the
 * answer only if the connection wrote nothing meanwhile.
 */
#include "store/CurrencyCodeCache.h"

#include "store/EmbeddedConnection.h"

QString CurrencyCodeCache::codeOf(const EmbeddedConnection &connection, const QString &name,
                                  const std::function<QString()> &resolve)
{
    // Read before the lookup, so a write that lands during resolve() makes keeps() fail below.
    const quint64 generation = connection.writeGeneration();
    {
        const QMutexLocker lock(&m_mutex);
        if (m_generation.renew(generation))
            m_codes.clear();
        const auto found = m_codes.constFind(name);
        if (found != m_codes.constEnd())
            return *found;
    }
    if (name.size() > MaxNameLength)
        return QString();
    // Resolved without the lock: the statement may wait for another caller's.
    const QString code = resolve();
    if (code.isEmpty())
        return code;
    const QMutexLocker lock(&m_mutex);
    if (!m_generation.keeps(generation, connection.writeGeneration()))
        return code;
    // A full cache is emptied, not trimmed.
    if (m_codes.size() >= MaxEntries)
        m_codes.clear();
    m_codes.insert(name, code);
    return code;
}

int CurrencyCodeCache::size() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_codes.size());
}
