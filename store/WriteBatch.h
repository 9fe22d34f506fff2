#pragma once

class EmbeddedConnection;

// Groups the writes of one run (an update of many rates) into one transaction, so the
// run costs one durable commit instead of one per value. Writes made before a failure
// are committed, not rolled back, as they would be one by one. A batch inside another
// transaction commits with it.
class WriteBatch
{
public:
    explicit WriteBatch(EmbeddedConnection *connection);
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;

    // Commits now and reports a failure; the destructor commits otherwise.
    void commit();
    // Undoes the batch's writes instead (also after a failed commit): for a batch that
    // must be all or nothing.
    void rollback();

private:
    EmbeddedConnection *m_connection;
    bool m_done = false;
};
