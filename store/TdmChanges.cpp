// The store's announcements of committed writes.
#include "store/Tdm.h"

#include "store/DataKind.h"
#include "store/Query.h"

#include <QMutexLocker>

// Each `written` signal of the query becomes the change that DataKind derives from the query for
// its table. Qt ends the connection when either the query or this object is destroyed.
void Tdm::announceWritesOf(Query *query, StoreChange::Table table)
{
    connect(query, &Query::written, this, [this, query, table] { announce(DataKind::of(table).changeOf(*query)); });
}

void Tdm::announce(const StoreChange &change)
{
    // While the current connection is in a transaction, the change is queued instead of emitted,
    // and announcePending() emits the queue later.
    if (m_currentConnection && m_currentConnection->inTransaction()) {
        const QMutexLocker lock(&m_pendingLock);
        m_pending << change;
        return;
    }
    emit changed(change);
}

void Tdm::announcePending()
{
    QList<StoreChange> pending;
    {
        const QMutexLocker lock(&m_pendingLock);
        // Swapping under the lock empties the shared queue, so the emits below run without holding
        // the lock.
        pending.swap(m_pending);
    }
    // A run of writes to one list is announced once.
    QList<StoreChange> distinct;
    for (const StoreChange &change : pending) {
        // Two changes count as one when table, country and both currencies match. The first is
        // kept and the order is preserved, so rates(1,2), rates(1,2), rates(3,4) emit two changes.
        const bool known = std::any_of(distinct.cbegin(), distinct.cend(), [&](const StoreChange &other) {
            return other.table == change.table && other.countryId == change.countryId
                && other.fromCurrency == change.fromCurrency && other.toCurrency == change.toCurrency;
        });
        if (!known)
            distinct << change;
    }
    for (const StoreChange &change : distinct)
        emit changed(change);
}
