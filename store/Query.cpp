/*
 * Runs a statement and holds its rows for browsing and editing. Open runs on the database thread,
 * as text with literals the connection binds or as a prepared statement with "?" marks, reading
 * column metadata into FieldDefs and each value into a typed QVariant through ServerValue. Results
 * are built in locals and swapped in on the caller's thread between aboutToReset and reset.
 * Navigation keeps m_current, m_bof and m_eof and first posts a pending insert or edit through
 * checkBrowseMode. Field reads through currentValue, which prefers the edit buffer.
 */
#include "store/Query.h"

#include "store/DatabaseThread.h"
#include "store/EmbeddedConnection.h"
#include "store/ServerValue.h"
#include "store/SqlParameters.h"
#include "platform/TessaranError.h"
#include "platform/TextExcerpt.h"

#include <mysql.h>

Query::Query(QObject *parent)
    : QObject(parent)
{
}

Query::Query(EmbeddedConnection *connection, const QString &sql, QObject *parent)
    : QObject(parent), m_connection(connection)
{
    // Goes through setSQL so the parameter names are read from the text.
    setSQL(sql);
}

void Query::setConnection(EmbeddedConnection *connection)
{
    // An open query is closed first, dropping its rows.
    if (Active())
        Close();
    m_connection = connection;
}

void Query::setSQL(const QString &sql)
{
    if (Active())
        Close();
    m_sql = sql;
    // Names come from the new text and earlier values are dropped, so parameters are set after the
    // SQL.
    m_paramNames = sqlParameterNames(sql);
    m_params.clear();
}

void Query::setParam(const QString &name, const QVariant &value)
{
    // Names match case-blind and are stored lower-case, so "Id" and "id" set the same value.
    if (!m_paramNames.contains(name, Qt::CaseInsensitive))
        throw TessaranError(QStringLiteral("Parameter '%1' not found").arg(name));
    m_params.insert(name.toLower(), value);
}

EmbeddedConnection &Query::requireConnection() const
{
    if (!m_connection)
        throw TessaranError(QStringLiteral("The query has no connection"));
    return *m_connection;
}

QString Query::boundStatement() const
{
    return requireConnection().bind(m_sql, m_params);
}

void Query::Open()
{
    // Open on an open query does nothing; Reopen is the way to reread.
    if (Active())
        return;
    EmbeddedConnection &connection = requireConnection();
    MYSQL *mysql = connection.handle();
    QVector<FieldDef> fields;
    std::vector<QVector<QVariant>> rows;
    // Members change only after run returns, so a throw inside leaves the query inactive with its
    // earlier fields.
    DatabaseThread::run([&] {
        if (m_prepared) {
            readPrepared(connection, fields, rows);
            return;
        }
        // Bound here: escaping reads the session's character set (see execute()).
        const QByteArray statement = boundStatement().toUtf8();
        if (mysql_real_query(mysql, statement.constData(), statement.size()) != 0)
            connection.throwError();
        MYSQL_RES *result = mysql_store_result(mysql);
        // With no result and no columns the statement returned no rows at all, such as a write;
        // columns with no result means reading failed.
        if (!result) {
            if (mysql_field_count(mysql) != 0)
                connection.throwError();
            throw TessaranError(QStringLiteral("The statement returned no result set"));
        }
        readMetadataAndRows(result, fields, rows);
        mysql_free_result(result);
    });
    // Signals go out on the caller's thread, and only once the result is complete.
    emit aboutToReset();
    // Fields and rows are replaced only after aboutToReset, so a model reads the old ones until
    // then.
    m_fields = std::move(fields);
    m_rows = std::move(rows);
    m_state = State::Browse;
    // An empty result leaves no current row with Eof and Bof both true; otherwise the first row is
    // current, Bof true and Eof false.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit reset();
    emit currentRowChanged(m_current);
}

void Query::readFields(st_mysql_res *result, QVector<FieldDef> &fields) const
{
    MY_CHARSET_INFO charset{};
    mysql_get_character_set_info(requireConnection().handle(), &charset);
    // Text sizes become characters: with a 4-byte character set, a column length of 200 gives size
    // 50; a zero mbmaxlen counts as 1.
    const unsigned bytesPerCharacter = qMax(1u, charset.mbmaxlen);
    const unsigned count = mysql_num_fields(result);
    const MYSQL_FIELD *columns = mysql_fetch_fields(result);
    // Labels come from the fields still held from before, keyed by lower-case name, so a label set
    // before Reopen survives for a column of the same name; new columns take their name.
    const QHash<QString, QString> keptLabels = [&] {
        QHash<QString, QString> labels;
        for (const FieldDef &f : std::as_const(m_fields))
            labels.insert(f.name.toLower(), f.displayLabel);
        return labels;
    }();
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD &f = columns[i];
        FieldDef def;
        def.name = QString::fromUtf8(f.name);
        def.displayLabel = keptLabels.value(def.name.toLower(), def.name);
        def.kind = ServerValue::kindOf(f);
        def.decimals = int(f.decimals);
        def.size = int(def.kind == FieldDef::Kind::Text ? f.length / bytesPerCharacter : f.length);
        def.table = QString::fromUtf8(f.org_table);
        def.database = QString::fromUtf8(f.db);
        def.originalName = QString::fromUtf8(f.org_name);
        def.primaryKey = (f.flags & PRI_KEY_FLAG) != 0;
        fields << def;
    }
}

void Query::readMetadataAndRows(st_mysql_res *result, QVector<FieldDef> &fields,
                                std::vector<QVector<QVariant>> &rows) const
{
    readFields(result, fields);
    const int count = int(fields.size());
    // The stored result knows its row count, so the vector grows once.
    rows.reserve(mysql_num_rows(result));
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        // Each value is taken by its length, not by a terminating zero.
        const unsigned long *lengths = mysql_fetch_lengths(result);
        QVector<QVariant> values;
        values.resize(qsizetype(count));
        for (int i = 0; i < count; ++i)
            values[i] = ServerValue::valueOf(fields[i].kind, row[i], lengths[i]);
        rows.push_back(std::move(values));
    }
}

void Query::readPrepared(EmbeddedConnection &connection, QVector<FieldDef> &fields,
                         std::vector<QVector<QVariant>> &rows) const
{
    QVariantList values;
    // Each parameter the callback is asked for becomes a "?" and adds its value in the same order;
    // an unset name gives an invalid value, which bindValue sends as NULL.
    const QString positional = sqlBindParameters(m_sql, [&](const QString &name) {
        values << m_params.value(name.toLower());
        return QStringLiteral("?");
    });
    const PreparedStatements::Result result = connection.runPrepared(positional.toUtf8(), values);
    readFields(result.columns.get(), fields);
    rows.reserve(result.rows.size());
    for (const auto &row : result.rows) {
        QVector<QVariant> typed;
        typed.resize(fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            const std::optional<QByteArray> &text = row[size_t(i)];
            // A NULL column has no text and is passed as a null pointer of length 0, as a
            // text-protocol row gives it.
            typed[i] = ServerValue::valueOf(fields[i].kind, text ? text->constData() : nullptr,
                                            text ? static_cast<unsigned long>(text->size()) : 0);
        }
        rows.push_back(std::move(typed));
    }
}

void Query::Close()
{
    if (!Active())
        return;
    // Rows, buffer and position go, but m_fields stay, which is how display labels survive Reopen.
    emit aboutToReset();
    m_rows.clear();
    m_buffer.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    emit reset();
    emit currentRowChanged(-1);
}

void Query::checkBrowseMode()
{
    // Leaving a row being inserted or edited posts it first.
    if (m_state == State::Edit || m_state == State::Insert)
        Post();
}

void Query::moveTo(int row)
{
    // currentRowChanged goes out only when the row really changes.
    if (row != m_current) {
        m_current = row;
        emit currentRowChanged(row);
    }
}

void Query::setRecNo(int row)
{
    checkBrowseMode();
    if (m_rows.empty())
        return;
    // The row is clamped: with 10 rows, 15 gives 9 and -3 gives 0; Bof and Eof are then both
    // cleared, even at an end.
    moveTo(qBound(0, row, RecordCount() - 1));
    m_bof = m_eof = false;
}

void Query::First()
{
    checkBrowseMode();
    if (!m_rows.empty())
        moveTo(0);
    // On an empty query the position stays and both flags are set.
    m_bof = true;
    m_eof = m_rows.empty();
}

void Query::Last()
{
    checkBrowseMode();
    if (!m_rows.empty())
        moveTo(RecordCount() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void Query::Next()
{
    checkBrowseMode();
    // At the last row Next stays put and sets Eof; Bof is cleared only by a move.
    if (m_current + 1 < RecordCount()) {
        moveTo(m_current + 1);
        m_bof = false;
    } else {
        m_eof = true;
    }
}

bool Query::Locate(const QString &fieldName, const QVariant &value, int options)
{
    const int row = findRow(fieldName, value, options);
    if (row < 0)
        return false;
    setRecNo(row);
    return true;
}

int Query::findRow(const QString &fieldName, const QVariant &value, int options)
{
    if (!Active())
        throw TessaranError(QStringLiteral("Cannot search a closed dataset"));
    // A pending insert or edit is posted first, so the search sees it.
    checkBrowseMode();
    const int column = FieldByName(fieldName).index();
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Values compare as fieldText texts, so other types match when their texts agree: for a
    // Decimal column the text "5.00" and the integer 5 both give "5".
    const QString wanted = fieldText(m_fields[column], value);
    for (int row = 0; row < RecordCount(); ++row) {
        const QVariant &stored = m_rows[size_t(row)][column];
        // NULL matches only NULL; its empty text would otherwise match empty texts.
        if (stored.isNull() != value.isNull())
            continue;
        const QString text = fieldText(m_fields[column], stored);
        // PartialKey matches a prefix: "Sm" finds "Smith".
        const bool match = (options & PartialKey) ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
        if (match)
            return row;
    }
    return -1;
}

int Query::fieldIndex(const QString &name) const
{
    // Case-blind linear search; with duplicate names the first column wins.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Query::FieldByName(const QString &name)
{
    const int index = fieldIndex(name);
    // The name is shortened through TextExcerpt for the message.
    if (index < 0)
        throw TessaranError(QStringLiteral("Field '%1' not found").arg(TextExcerpt(name)));
    return Field(this, index);
}

void Query::setDisplayLabel(int index, const QString &label)
{
    // Setting the same label emits nothing.
    if (m_fields[index].displayLabel == label)
        return;
    m_fields[index].displayLabel = label;
    emit displayLabelChanged(index);
}

QVariant Query::rowValue(int row, int column) const
{
    // Out-of-range rows or columns give an invalid value.
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_fields.size())
        return QVariant();
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer.value(column);
    // While inserting, the new row sits at m_current, so later view rows map one lower: inserting
    // at 2, view row 3 is stored row 2.
    if (m_state == State::Insert && row > m_current)
        --row;
    return m_rows[size_t(row)][column];
}

QVariant Query::currentValue(int column) const
{
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(column);
    // With no current row every column reads as an invalid value.
    if (m_current < 0)
        return QVariant();
    return m_rows[size_t(m_current)][column];
}
