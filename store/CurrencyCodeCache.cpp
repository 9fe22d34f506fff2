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
    const QString code = resolve();
    m_codes.insert(name, code);
    return code;
}
