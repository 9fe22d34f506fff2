/*
 * Reruns a piece of work while the server reports a deadlock or a lock wait timeout, up to
 * Attempts times, and sleeps between tries.
 */
#include "store/ConflictRetry.h"

#include "store/DatabaseError.h"
#include "store/EmbeddedConnection.h"

#include <QThread>

#include <mysqld_error.h>

namespace ConflictRetry {

void run(const EmbeddedConnection &connection, const std::function<void()> &work)
{
    // Inside an open transaction, a rerun would repeat only part of it, so the conflict goes
    // straight to the transaction's owner.
    if (connection.inTransaction()) {
        work();
        return;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            work();
            return;
        } catch (const DatabaseError &error) {
            if (error.code() != ER_LOCK_DEADLOCK && error.code() != ER_LOCK_WAIT_TIMEOUT)
                throw;
            // Pauses come after attempts one to three and last 10, 40 and 90 ms. The fourth
            // conflict is rethrown with its original error code.
            if (attempt == Attempts)
                throw DatabaseError(QStringLiteral("The write conflicted with another writer %1 times and was not "
                                                   "stored: %2")
                                        .arg(Attempts)
                                        .arg(error.message()),
                                    error.code());
            // The other writer finishes meanwhile; a growing pause keeps two losers apart.
            QThread::msleep(10u * unsigned(attempt * attempt));
        }
    }
}

} // namespace ConflictRetry
