#pragma once

#include <QtGlobal>

// The connection's write count that a cache's contents were read at: they hold until
// the connection writes again. Guarded by the cache's own lock.
class CacheGeneration
{
public:
    // True when the contents belong to an older count (or there are none yet) and must
    // be dropped; from now on they belong to `now`.
    bool renew(quint64 now)
    {
        if (m_filled && m_generation == now)
            return false;
        m_generation = now;
        m_filled = true;
        return true;
    }

    // Whether a value read from `started` on may be kept: nothing written meanwhile.
    bool keeps(quint64 started, quint64 now) const { return m_generation == started && now == started; }

private:
    quint64 m_generation = 0;
    bool m_filled = false;
};
