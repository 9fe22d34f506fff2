#pragma once

#include "store/PreparedStatements.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>

struct st_mysql;

// A connection to the in-process server: folders and character set are set before
// the first use, which starts the server.
class EmbeddedConnection : public QObject
{
    Q_OBJECT

public:
    explicit EmbeddedConnection(QObject *parent = nullptr);
    ~EmbeddedConnection() override;

    void setBaseFolder(const QString &folder) { m_baseFolder = folder; }
    void setDataFolder(const QString &folder) { m_dataFolder = folder; }
    void setCharset(const QString &charset) { m_charset = charset; }
    void setDatabase(const QString &database) { m_database = database; }

    // Starts the server and connects without a database when not yet connected.
    QStringList databaseNames();
    // Connects (when needed) and selects the database.
    void open();
    void close();
    bool connected() const { return m_handle != nullptr; }

    // The statement with its :named parameters replaced by quoted, escaped literals;
    // parameters are keyed by lower-case name, a missing one is NULL.
    QString bind(const QString &sql, const QVariantHash &params);
    // Runs one statement that returns no rows; answers the number of rows it matched.
    quint64 execute(const QString &sql, const QVariantHash &params = {});
    // Transactions nest: the outermost is a transaction of the server, inner ones are
    // savepoints, so an inner rollback undoes only what was written since it began.
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    // Whether a transaction of the program's own is open: its writes are not yet
    // committed.
    bool inTransaction() const { return m_transactionDepth > 0; }

    // Counts the statements run through runWrite(), the path of every write (also of a
    // script run on a connection of its own), once before and once after each: a cache
    // of table contents is valid while the count stays the same, and a value read while
    // a write ran is never taken for one read after it. Safe to read on any thread.
    quint64 writeGeneration() const { return m_writeGeneration.load(); }
    // Runs work that may write to the store on the database thread, counted as a write.
    void runWrite(const std::function<void()> &work);

    // A new session of the server made as this connection's is (character set, connect
    // flags), with this connection's database selected when asked; on the database
    // thread only. The caller closes it.
    st_mysql *newSession(bool withDatabase) const;

    // The statement text of a value, quoted and escaped for this connection.
    QString literal(const QVariant &value);

    st_mysql *handle();
    [[noreturn]] void throwError();

    // Runs a statement that the server parses once for this connection; on the database
    // thread only.
    PreparedStatements::Result runPrepared(const QByteArray &text, const QVariantList &values);

signals:
    // The outermost transaction was committed or rolled back, on the thread that ended it.
    void transactionEnded();

private:
    void connect();
    QByteArray useDatabase() const;

    QString m_baseFolder;
    QString m_dataFolder;
    QString m_charset = QStringLiteral("utf8mb4");
    QString m_database;
    st_mysql *m_handle = nullptr;
    PreparedStatements m_prepared;   // closed before the connection
    std::atomic<quint64> m_writeGeneration{0};
    int m_transactionDepth = 0;
};
