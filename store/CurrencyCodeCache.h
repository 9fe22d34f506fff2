#pragma once

#include "store/CacheGeneration.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

class EmbeddedConnection;

// Currency names and codes already resolved to numeric codes, kept until the next
// write through the connection. Clients ask for the same few currencies over and over,
// and the lookup across five name columns is the dearest statement of such a request.
// Bounded: a name no currency column can hold, and a name that was not found, are never
// kept, and a full cache starts afresh, so no client can make it grow without end.
// Safe to use on several threads; a name resolved while a write ran is not kept.
class CurrencyCodeCache
{
public:
    static constexpr int MaxEntries = 256;
    static constexpr int MaxNameLength = 255;   // the width of the name columns

    // The cached code of the name, or the one resolve() gives; "" when not found.
    QString codeOf(const EmbeddedConnection &connection, const QString &name, const std::function<QString()> &resolve);
    int size() const;

private:
    mutable QMutex m_mutex;
    CacheGeneration m_generation;
    QHash<QString, QString> m_codes;
};
