/*
 * Keeps prepared MySQL statement handles per connection, keyed by the statement's text, and runs
 * them with positional values. run finds or prepares the handle through statement(), then execute
 * binds each value through bindValue, runs it, and copies every row's column texts into a Result.
 * Parameter storage lives in vectors sized once per run, because the bindings point into it until
 * execution ends. The cache holds at most MaxStatements handles and is emptied whole when full;
 * clear closes every handle.
 */
#include "store/PreparedStatements.h"

#include "platform/Currency.h"
#include "store/DatabaseError.h"
#include "store/ServerValue.h"

#include <mysql.h>

#include <cstring>

namespace {

// More statements than the store's lookups ever use: a full cache starts afresh.
constexpr int MaxStatements = 32;

// Uses the statement's own message and code, with a fixed message when the library gives no text.
[[noreturn]] void throwStatementError(MYSQL_STMT *statement)
{
    const QString message = QString::fromUtf8(mysql_stmt_error(statement));
    throw DatabaseError(message.isEmpty() ? QStringLiteral("Unknown database error") : message,
                        mysql_stmt_errno(statement));
}

// A value of a "?" mark and the storage its binding points into.
struct Parameter
{
    // Holds whole numbers; a binding points here, so the Parameter must not move before the
    // statement runs.
    long long integer = 0;
    // Holds the bytes of days, moments, texts and amounts; a binding points into its data.
    QByteArray text;
};

void bindValue(const QVariant &value, Parameter &storage, MYSQL_BIND &bind)
{
    // Zeroing leaves is_null, length and the other pointers unset, so only what is set below
    // counts.
    std::memset(&bind, 0, sizeof bind);
    if (!value.isValid() || value.isNull()) {
        bind.buffer_type = MYSQL_TYPE_NULL;
        return;
    }
    // Every integer type listed here, Bool included, is widened to a signed 64-bit value; other
    // types such as double fall to default and throw unless they are Currency.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        storage.integer = value.toLongLong();
        bind.buffer_type = MYSQL_TYPE_LONGLONG;
        bind.buffer = &storage.integer;
        return;
    // Days and moments go as the texts a statement would hold: the server reads them as
    // it reads such literals (the embedded library's binary day compares wrongly).
    case QMetaType::QDate:
        storage.text = ServerValue::dayText(value.toDate()).toUtf8();
        break;
    case QMetaType::QDateTime:
        storage.text = ServerValue::momentText(value.toDateTime()).toUtf8();
        break;
    case QMetaType::QString:
        storage.text = value.toString().toUtf8();
        break;
    default:
        // An amount as its exact decimal text, as a DECIMAL column takes it.
        if (value.metaType() == QMetaType::fromType<Currency>()) {
            storage.text = value.value<Currency>().toSqlText().toLatin1();
            break;
        }
        throw TessaranError(QStringLiteral("A value of type %1 cannot be given to a prepared statement")
                                .arg(QLatin1String(value.typeName())));
    }
    // All text kinds share one string binding whose length is the byte count, so bytes such as
    // zero inside a text go as they are.
    bind.buffer_type = MYSQL_TYPE_STRING;
    bind.buffer = storage.text.data();
    bind.buffer_length = static_cast<unsigned long>(storage.text.size());
}

PreparedStatements::Result execute(MYSQL_STMT *statement, const QVariantList &values)
{
    // The value count must equal the "?" count: a statement with 2 marks given 3 values throws
    // "takes 2 values, not 3".
    if (mysql_stmt_param_count(statement) != static_cast<unsigned long>(values.size()))
        throw TessaranError(QStringLiteral("The statement takes %1 values, not %2")
                                .arg(mysql_stmt_param_count(statement))
                                .arg(values.size()));
    // Both vectors are sized once and never grown, so the pointers bindValue stores stay valid
    // through mysql_stmt_execute.
    std::vector<Parameter> storage(values.size());
    std::vector<MYSQL_BIND> parameters(values.size());
    for (int i = 0; i < values.size(); ++i)
        bindValue(values.at(i), storage[i], parameters[i]);
    // Binding is skipped when there are no marks; a failed bind or run throws with the statement's
    // error.
    if ((!parameters.empty() && mysql_stmt_bind_param(statement, parameters.data())) || mysql_stmt_execute(statement))
        throwStatementError(statement);

    PreparedStatements::Result result;
    // The metadata is null for a statement without a result set; the shared_ptr frees it with
    // mysql_free_result once no Result holds it.
    result.columns.reset(mysql_stmt_result_metadata(statement), mysql_free_result);
    result.affected = mysql_stmt_affected_rows(statement);
    // A write: no rows to read.
    if (!result.columns && mysql_stmt_field_count(statement) == 0)
        return result;
    // A result was reported but no metadata came, which is treated as an error.
    if (!result.columns)
        throw TessaranError(QStringLiteral("The statement returned no result set"));
    const unsigned count = mysql_num_fields(result.columns.get());
    // Every column is read as text, as the text protocol sends it; a longer value is
    // read again whole.
    std::vector<QByteArray> buffers(count, QByteArray(64, Qt::Uninitialized));
    // The library writes each column's full length here even when it exceeds the buffer, which is
    // how truncation is found below.
    std::vector<unsigned long> lengths(count);
    std::vector<my_bool> nulls(count);
    std::vector<MYSQL_BIND> columns(count);
    for (unsigned i = 0; i < count; ++i) {
        std::memset(&columns[i], 0, sizeof columns[i]);
        columns[i].buffer_type = MYSQL_TYPE_STRING;
        columns[i].buffer = buffers[i].data();
        columns[i].buffer_length = static_cast<unsigned long>(buffers[i].size());
        columns[i].length = &lengths[i];
        columns[i].is_null = &nulls[i];
    }
    // The whole result is stored on the client first, which mysql_stmt_fetch_column needs to
    // reread a column.
    if (mysql_stmt_bind_result(statement, columns.data()) || mysql_stmt_store_result(statement))
        throwStatementError(statement);
    int status = 0;
    // A truncated row still counts as a row; its long columns are read again below.
    while ((status = mysql_stmt_fetch(statement)) == 0 || status == MYSQL_DATA_TRUNCATED) {
        std::vector<std::optional<QByteArray>> row(count);
        for (unsigned i = 0; i < count; ++i) {
            if (nulls[i])
                continue;
            // A value that fits is copied at its exact length: a 10-byte text takes 10 of the 64
            // bytes.
            if (lengths[i] <= static_cast<unsigned long>(buffers[i].size())) {
                row[i] = QByteArray(buffers[i].constData(), int(lengths[i]));
                continue;
            }
            // For a 200-byte text the first fetch holds 64 bytes and reports 200; a 200-byte
            // buffer is then filled from offset 0, and the copied binding keeps the length and
            // null pointers.
            QByteArray whole(int(lengths[i]), Qt::Uninitialized);
            MYSQL_BIND column = columns[i];
            column.buffer = whole.data();
            column.buffer_length = lengths[i];
            if (mysql_stmt_fetch_column(statement, &column, i, 0))
                throwStatementError(statement);
            row[i] = whole;
        }
        result.rows.push_back(std::move(row));
    }
    // Any status other than MYSQL_NO_DATA is a failure; the result is freed before throwing, so
    // the handle is left without a pending result.
    const bool failed = status != MYSQL_NO_DATA;
    mysql_stmt_free_result(statement);
    if (failed)
        throwStatementError(statement);
    return result;
}

} // namespace

// A statement kept from before a client's script changed its tables is prepared again
// by the server itself.
PreparedStatements::Result PreparedStatements::run(st_mysql *mysql, const QByteArray &text, const QVariantList &values)
{
    // The statement is found or prepared before the values are counted, so a prepare error comes
    // before a count error.
    return execute(statement(mysql, text), values);
}

void PreparedStatements::clear()
{
    // Each handle is closed and the cache emptied, so the next run prepares anew.
    for (MYSQL_STMT *statement : std::as_const(m_statements))
        mysql_stmt_close(statement);
    m_statements.clear();
}

MYSQL_STMT *PreparedStatements::statement(st_mysql *mysql, const QByteArray &text)
{
    // The key is the exact bytes of the text, so texts differing only in spacing are prepared
    // apart.
    if (MYSQL_STMT *kept = m_statements.value(text))
        return kept;
    // When full, every kept statement is closed, so the cache holds only the new one afterwards.
    if (m_statements.size() >= MaxStatements)
        clear();
    MYSQL_STMT *statement = mysql_stmt_init(mysql);
    if (!statement)
        throw TessaranError(QStringLiteral("Out of memory while preparing a statement"));
    // The message and code are read before the handle is closed, and a failed statement never
    // enters the cache.
    if (mysql_stmt_prepare(statement, text.constData(), static_cast<unsigned long>(text.size()))) {
        const QString message = QString::fromUtf8(mysql_stmt_error(statement));
        const unsigned int code = mysql_stmt_errno(statement);
        mysql_stmt_close(statement);
        throw DatabaseError(message, code);
    }
    m_statements.insert(text, statement);
    return statement;
}
