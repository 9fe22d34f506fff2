/*
 * Connects the program to its in-process server or to a MariaDB server, and does its library calls
 * on the database thread. connect() and newSession() start the library and make the session.
 * handle() makes a session anew after a lost server, unless a transaction of the program's own is
 * still open. Writes go through countedWrite(), which runs inside runWrite() and ConflictRetry.
 * When counting changes, it advances the table's change counter in the write's own transaction,
 * or, inside a program transaction, at the outermost commit. Failures become a DatabaseError;
 * dropLostSession() closes a lost session so the next command connects again.
 */
#include "store/EmbeddedConnection.h"

#include "platform/Currency.h"
#include "store/ChangeCounter.h"
#include "store/ConflictRetry.h"
#include "store/DatabaseError.h"
#include "store/DatabaseThread.h"
#include "store/EmbeddedServer.h"
#include "store/ServerValue.h"
#include "store/SqlParameters.h"
#include "store/StoredNumber.h"
#include "platform/TessaranError.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <utility>

namespace {

// The program's group in the MariaDB option files.
const char *const OptionGroup = "tessaran";

} // namespace

EmbeddedConnection::EmbeddedConnection(QObject *parent)
    : QObject(parent)
{
}

EmbeddedConnection::~EmbeddedConnection()
{
    // close() does nothing when no session is open, so destroying a connection that never
    // connected touches no library.
    close();
}

st_mysql *EmbeddedConnection::handle()
{
    // The next command after a server went away connects again; a transaction of the
    // program's own went with the connection, and its owner has to roll it back first.
    if (!m_handle && m_lost) {
        // Until rollbackTransaction brings the depth to zero, every command throws the stored
        // lost-server message with CR_SERVER_LOST.
        if (m_transactionDepth > 0)
            throw DatabaseError(m_lostMessage, CR_SERVER_LOST);
        open();
        // Cleared only after open() succeeds: if reconnecting throws, the next command tries
        // again.
        m_lost = false;
    }
    if (!m_handle)
        throw TessaranError(QStringLiteral("The database connection is not open"));
    return m_handle;
}

void EmbeddedConnection::connect()
{
    if (m_handle)
        return;
    if (!m_server) {
        // Throws when the library already runs on another data folder; a later call with the same
        // folder just makes a session.
        EmbeddedServer::start(m_baseFolder, m_dataFolder);
        DatabaseThread::run([this] { m_handle = newSession(false); });
        return;
    }
    // Starts the library in client mode, with a throwaway data folder. Loss codes are reworded to
    // say the server cannot be reached; other errors pass unchanged.
    EmbeddedServer::startForServerConnections();
    try {
        DatabaseThread::run([this] { m_handle = newSession(false); });
    } catch (const DatabaseError &error) {
        if (!isConnectionLoss(error.code()))
            throw;
        throw DatabaseError(QStringLiteral("The database server cannot be reached: %1").arg(error.message()), error.code());
    }
}

bool EmbeddedConnection::isConnectionLoss(unsigned int code)
{
    return code == CR_CONNECTION_ERROR || code == CR_CONN_HOST_ERROR || code == CR_SERVER_GONE_ERROR
        || code == CR_SERVER_LOST || code == CR_SERVER_LOST_EXTENDED || code == ER_CONNECTION_KILLED
        || code == ER_SERVER_SHUTDOWN;
}

QString EmbeddedConnection::dropLostSession(unsigned int code, const QString &message)
{
    // An in-process session, an error that is not a loss, or a session already dropped leaves the
    // message as it is.
    if (!m_server || !isConnectionLoss(code) || !m_handle)
        return message;
    m_lostMessage = QStringLiteral("The database server %1 cannot be reached: %2").arg(serverName(), message);
    // Prepared statements belong to the session, so they are cleared before it closes.
    m_prepared.clear();
    mysql_close(m_handle);
    m_handle = nullptr;
    m_lost = true;
    return m_lostMessage;
}

QString EmbeddedConnection::serverName() const
{
    if (!m_server)
        return QStringLiteral("the program's own database server");
    // Before a session exists there is no host info to ask for, so the option group is named
    // instead.
    if (!m_handle)
        return QStringLiteral("the server of the option files' [%1] group").arg(QLatin1String(OptionGroup));
    return QString::fromUtf8(mysql_get_host_info(m_handle));
}

st_mysql *EmbeddedConnection::newSession(bool withDatabase) const
{
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql)
        throw TessaranError(QStringLiteral("Out of memory while connecting to the database"));
    if (m_server) {
        // Host, port, socket, user, password and TLS come from the option files, as every
        // MariaDB client reads them ([client], then the program's own group).
        mysql_options(mysql, MYSQL_OPT_USE_REMOTE_CONNECTION, nullptr);
        if (!m_optionFile.isEmpty())
            mysql_options(mysql, MYSQL_READ_DEFAULT_FILE, QFile::encodeName(m_optionFile).constData());
        mysql_options(mysql, MYSQL_READ_DEFAULT_GROUP, OptionGroup);
        const unsigned int connectSeconds = 10;
        // An unreachable host fails after 10 seconds.
        mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectSeconds);
    } else {
        mysql_options(mysql, MYSQL_OPT_USE_EMBEDDED_CONNECTION, nullptr);
    }
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, m_charset.toUtf8().constData());
    // Found rows (not changed rows) let an update of an unknown identifier be told
    // apart from an update that rewrote equal values.
    const unsigned long flags = CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS;
    const QByteArray use = useDatabase();
    // The in-process server is entered as root with no password; a server's user comes from the
    // option files. A failed connect or USE closes the half-made session before throwing, so the
    // caller only ever owns a working one.
    if (!mysql_real_connect(mysql, nullptr, m_server ? nullptr : "root", nullptr, nullptr, 0, nullptr, flags)
        || (withDatabase && !use.isEmpty() && mysql_real_query(mysql, use.constData(), use.size()) != 0)) {
        const QString message = QString::fromUtf8(mysql_error(mysql));
        const unsigned int code = mysql_errno(mysql);
        mysql_close(mysql);
        throw DatabaseError(message, code);
    }
    return mysql;
}

QByteArray EmbeddedConnection::useDatabase() const
{
    // The embedded library's mysql_select_db reports no message; USE does.
    if (m_database.isEmpty())
        return QByteArray();
    // Backticks are doubled, so a database named a`b gives USE `a``b`.
    return QStringLiteral("USE `%1`").arg(QString(m_database).replace(QLatin1Char('`'), QLatin1String("``"))).toUtf8();
}

QStringList EmbeddedConnection::databaseNames()
{
    connect();
    QStringList names;
    // Uses m_handle directly, not handle(), so a lost session is not reopened here; connect()
    // above makes one when none is open.
    DatabaseThread::run([&] {
        if (mysql_query(m_handle, "SHOW DATABASES") != 0)
            throwError();
        MYSQL_RES *result = mysql_store_result(m_handle);
        if (!result)
            throwError();
        while (MYSQL_ROW row = mysql_fetch_row(result))
            names << QString::fromUtf8(row[0]);
        mysql_free_result(result);
    });
    return names;
}

void EmbeddedConnection::open()
{
    connect();
    if (!m_database.isEmpty())
        execute(QString::fromUtf8(useDatabase()));
}

void EmbeddedConnection::close()
{
    if (m_handle) {
        DatabaseThread::run([this] {
            m_prepared.clear();
            mysql_close(m_handle);
        });
        // Cleared only after the close ran, so the lambda still sees the session it closes.
        m_handle = nullptr;
    }
}

QString EmbeddedConnection::bind(const QString &sql, const QVariantHash &params)
{
    // Names are lower-cased to match the keys; a missing name gives an invalid QVariant, which
    // literal() writes as NULL.
    return sqlBindParameters(sql, [&](const QString &name) { return literal(params.value(name.toLower())); });
}

void EmbeddedConnection::runWrite(const std::function<void()> &work)
{
    // The increment sits in a destructor so the count also moves after work that throws; e.g. 4
    // becomes 5 before the work and 6 after it.
    struct CountAfter
    {
        std::atomic<quint64> &count;
        ~CountAfter() { ++count; }
    };
    ++m_writeGeneration;
    const CountAfter after{m_writeGeneration};
    DatabaseThread::run(work);
}

void EmbeddedConnection::runText(const QByteArray &statement)
{
    MYSQL *mysql = handle();
    if (mysql_real_query(mysql, statement.constData(), statement.size()) != 0)
        throwError();
    // A statement with rows has them read and freed, so the session is ready for the next command;
    // one without rows gives null.
    if (MYSQL_RES *result = mysql_store_result(mysql))
        mysql_free_result(result);
}

quint64 EmbeddedConnection::execute(const QString &sql, const QVariantHash &params)
{
    // Bound on the first try only; a retry after a conflict reuses the text.
    QByteArray text;
    return countedWrite(sql, [&] {
        // Bound on the database thread: escaping reads the session, which only that
        // thread may touch.
        if (text.isEmpty())
            text = (params.isEmpty() ? sql : bind(sql, params)).toUtf8();
        runText(text);
        // With CLIENT_FOUND_ROWS this counts matched rows, not changed ones.
        return quint64(mysql_affected_rows(m_handle));
    });
}

quint64 EmbeddedConnection::executePrepared(const QString &sql, const QVariantList &values)
{
    const QByteArray text = sql.toUtf8();
    return countedWrite(sql, [&] { return runPrepared(text, values).affected; });
}

quint64 EmbeddedConnection::countedWrite(const QString &sql, const std::function<quint64()> &statement)
{
    // Reconnects, or throws that no session is open, before the write is counted.
    handle();
    quint64 matched = 0;
    runWrite([&] {
        // Counting, a write advances the change counter of its table in its own
        // transaction: at the commit of the connection's, or with the statement.
        const QString written = m_countingChanges ? ChangeCounter::tableWritten(sql) : QString();
        // A statement of its own is its whole transaction: run again after a conflict.
        ConflictRetry::run(*this, [&] {
            // Inside a program transaction the table is only noted; its counter advances at the
            // outermost commit.
            if (written.isEmpty() || inTransaction()) {
                matched = statement();
                if (!written.isEmpty())
                    m_changedTables.insert(written);
                return;
            }
            // Otherwise the write and the counter advance commit together, so the counter moves
            // exactly when the write lands.
            runText(QByteArrayLiteral("START TRANSACTION"));
            try {
                matched = statement();
                runText(ChangeCounter::advance({written}).toUtf8());
                runText(QByteArrayLiteral("COMMIT"));
                // Counted only after the COMMIT succeeded.
                ++m_ownAdvances[written];
            } catch (const TessaranError &) {
                // A lost server closed the session and undid the transaction itself.
                if (m_handle)
                    mysql_real_query(m_handle, "ROLLBACK", 8);
                // Rethrown so ConflictRetry can decide whether to run the statement again.
                throw;
            }
        });
    });
    return matched;
}

void EmbeddedConnection::advanceCounter(const QString &table)
{
    if (inTransaction()) {
        m_changedTables.insert(table);
        return;
    }
    execute(ChangeCounter::advance({table}));
    // Outside a transaction the advance runs and commits at once, so it is counted at once.
    ++m_ownAdvances[table];
}

QHash<QString, qint64> EmbeddedConnection::takeOwnAdvances()
{
    // Answers the counts and leaves an empty map for the next take.
    return std::exchange(m_ownAdvances, {});
}

void EmbeddedConnection::beginTransaction()
{
    // Savepoints are named by the depth before it grows: depth 0 starts the transaction; depth 1
    // makes level1, which the commit at depth 2 (level 1) releases.
    execute(m_transactionDepth == 0 ? QStringLiteral("START TRANSACTION")
                                    : QStringLiteral("SAVEPOINT level%1").arg(m_transactionDepth));
    ++m_transactionDepth;
}

void EmbeddedConnection::commitTransaction()
{
    if (m_transactionDepth == 0)
        throw TessaranError(QStringLiteral("No transaction to commit"));
    // A failed commit leaves the transaction open, for the caller to roll back.
    const int level = m_transactionDepth - 1;
    // The counters advance inside the outermost transaction, just before its COMMIT.
    if (level == 0 && !m_changedTables.isEmpty())
        execute(ChangeCounter::advance(QStringList(m_changedTables.cbegin(), m_changedTables.cend())));
    execute(level == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT level%1").arg(level));
    // Reached only when the statements succeeded; a throw above leaves the depth as it was.
    m_transactionDepth = level;
    if (level == 0) {
        for (const QString &table : std::as_const(m_changedTables))
            ++m_ownAdvances[table];
        m_changedTables.clear();
        emit transactionEnded();
    }
}

void EmbeddedConnection::rollbackTransaction()
{
    if (m_transactionDepth == 0)
        throw TessaranError(QStringLiteral("No transaction to roll back"));
    // The depth drops before any statement runs, so the level counts as ended even when the
    // ROLLBACK below throws.
    --m_transactionDepth;
    if (m_transactionDepth == 0)
        m_changedTables.clear();
    // The server undid the transaction when the connection went.
    if (m_lost) {
        if (m_transactionDepth == 0)
            emit transactionEnded();
        return;
    }
    execute(m_transactionDepth == 0 ? QStringLiteral("ROLLBACK")
                                    : QStringLiteral("ROLLBACK TO SAVEPOINT level%1").arg(m_transactionDepth));
    if (m_transactionDepth == 0)
        emit transactionEnded();
}

QString EmbeddedConnection::literal(const QVariant &value)
{
    // Null and invalid values alike become NULL.
    if (value.isNull() || !value.isValid())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::ULongLong:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return storedNumberText(value.toDouble());
    case QMetaType::QDate:
        return QLatin1Char('\'') + ServerValue::dayText(value.toDate()) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + ServerValue::momentText(value.toDateTime()) + QLatin1Char('\'');
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // An empty array is written as '', others as hex: bytes 0x41 0x0A give X'410a'.
        return bytes.isEmpty() ? QStringLiteral("''") : QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
    }
    default:
        break;
    }
    // Checked after the switch, only for a value whose type is exactly Currency.
    if (value.canConvert<Currency>() && value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toSqlText();
    const QByteArray text = value.toString().toUtf8();
    // 2n+1 bytes is the most escaping can write: every byte escaped, plus the terminator. Escaping
    // follows the session's character set, so handle() must be open.
    QByteArray escaped(text.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long length = mysql_real_escape_string(handle(), escaped.data(), text.constData(), text.size());
    escaped.truncate(int(length));
    return QLatin1Char('\'') + QString::fromUtf8(escaped) + QLatin1Char('\'');
}

PreparedStatements::Result EmbeddedConnection::runPrepared(const QByteArray &text, const QVariantList &values)
{
    try {
        return m_prepared.run(handle(), text, values);
    } catch (const DatabaseError &error) {
        // The session is dropped here too when the failure lost the server, and the message then
        // names it.
        throw DatabaseError(dropLostSession(error.code(), error.message()), error.code());
    }
}

void EmbeddedConnection::throwError()
{
    // Without a session the code is 0 and the message the generic one, which dropLostSession
    // passes through unchanged.
    const QString message = m_handle ? QString::fromUtf8(mysql_error(m_handle)) : QString();
    const unsigned int code = m_handle ? mysql_errno(m_handle) : 0;
    throw DatabaseError(dropLostSession(code, message.isEmpty() ? QStringLiteral("Unknown database error") : message), code);
}
