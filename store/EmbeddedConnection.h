#pragma once

#include "store/PreparedStatements.h"

#include <QObject>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>

struct st_mysql;

// A connection to the in-process server, or to a MariaDB server: folders, character set
// and the kind of server are set before the first use, which starts the library.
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
    // Connects to a MariaDB server, with the options of the option files' [tessaran]
    // group, instead of the in-process server; set before the first use.
    void setServer(bool server) { m_server = server; }
    bool onServer() const { return m_server; }
    // On a server: reads the [tessaran] group from this option file alone instead of the
    // standard ones, to try options before they are saved; set before the first use.
    void setOptionFile(const QString &file) { m_optionFile = file; }
    // On a server, once the store has its change counter: every write advances the
    // counter row of its table in its transaction (see ChangeCounter).
    void setCountingChanges(bool counting) { m_countingChanges = counting && m_server; }
    // Advances a table's counter row as a write of this connection's (free SQL's
    // "anything").
    void advanceCounter(const QString &table);
    // How far this connection moved each counter row since the last take, by committed
    // writes: a poll that finds no other move has nothing new, its writes were announced
    // as they were made. On the database thread.
    QHash<QString, qint64> takeOwnAdvances();
    // How the connection reaches its server, for messages: "127.0.0.1 via TCP/IP",
    // "Localhost via UNIX socket", or the in-process server.
    QString serverName() const;

    // Starts the server and connects without a database when not yet connected.
    QStringList databaseNames();
    // Connects (when needed) and selects the database.
    void open();
    void close();
    // Also after a server went away: the next command connects again.
    bool connected() const { return m_handle != nullptr || m_lost; }

    // The statement with its :named parameters replaced by quoted, escaped literals;
    // parameters are keyed by lower-case name, a missing one is NULL.
    QString bind(const QString &sql, const QVariantHash &params);
    // Runs one statement that returns no rows; answers the number of rows it matched.
    quint64 execute(const QString &sql, const QVariantHash &params = {});
    // The same for a statement the server parses once for this connection and keeps,
    // its "?" marks taking the values in order: a write run again and again.
    quint64 executePrepared(const QString &sql, const QVariantList &values);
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
    // Another program wrote to the store (its change counter moved): counted as a write,
    // so no kept table contents outlive it.
    void countForeignWrite() { m_writeGeneration += 2; }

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
    static bool isConnectionLoss(unsigned int code);
    // After a failure that lost the server: closes the session, so the next command
    // connects again, and answers the message naming the server; else the message.
    QString dropLostSession(unsigned int code, const QString &message);
    QByteArray useDatabase() const;
    // Runs a write, statement() running the statement and answering the rows it matched,
    // and advances the change counter of the table it writes.
    quint64 countedWrite(const QString &sql, const std::function<quint64()> &statement);
    void runText(const QByteArray &statement);

    QString m_baseFolder;
    QString m_dataFolder;
    QString m_charset = QStringLiteral("utf8mb4");
    QString m_database;
    QString m_optionFile;
    bool m_server = false;
    bool m_countingChanges = false;
    bool m_lost = false;
    QString m_lostMessage;
    st_mysql *m_handle = nullptr;
    PreparedStatements m_prepared;   // closed before the connection
    std::atomic<quint64> m_writeGeneration{0};
    int m_transactionDepth = 0;
    // Tables written in the open transaction whose change counter advances at its commit.
    QSet<QString> m_changedTables;
    QHash<QString, qint64> m_ownAdvances;
};
