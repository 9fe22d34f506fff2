#include "CurrencyCodeCache.h"

#include "EmbeddedConnection.h"

QString CurrencyCodeCache::codeOf(const EmbeddedConnection &connection, const QString &name,
                                  const std::function<QString()> &resolve)
{
    if (!m_filled || m_generation != connection.writeGeneration()) {
        m_codes.clear();
        m_generation = connection.writeGeneration();
        m_filled = true;
    }
    const auto found = m_codes.constFind(name);
    if (found != m_codes.constEnd())
        return *found;
    if (name.size() > MaxNameLength)
        return QString();
    const QString code = resolve();
    if (code.isEmpty())
        return code;
    if (m_codes.size() >= MaxEntries)
        m_codes.clear();
    m_codes.insert(name, code);
    return code;
}
