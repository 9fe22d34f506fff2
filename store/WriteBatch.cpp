#include "store/WriteBatch.h"

#include "store/EmbeddedConnection.h"
#include "platform/TessaranError.h"

#include <QtGlobal>

WriteBatch::WriteBatch(EmbeddedConnection *connection)
    : m_connection(connection)
{
    m_connection->beginTransaction();
}

WriteBatch::~WriteBatch()
{
    if (m_done)
        return;
    try {
        commit();
    } catch (const TessaranError &e) {
        // A destructor cannot throw; the failure must still be seen.
        qCritical("The batch of writes could not be committed: %s", qPrintable(e.message()));
    }
}

void WriteBatch::commit()
{
    if (m_done)
        return;
    // A failed commit leaves the batch open, for rollback() (or another try).
    m_connection->commitTransaction();
    m_done = true;
}

void WriteBatch::rollback()
{
    if (m_done)
        return;
    m_done = true;
    m_connection->rollbackTransaction();
}
