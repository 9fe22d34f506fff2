#include "Query.h"

#include "DatabaseThread.h"
#include "EmbeddedConnection.h"
#include "SqlParameters.h"
#include "TessaranError.h"

#include <mysql.h>

Query::Query(QObject *parent)
    : QObject(parent)
{
}

Query::Query(EmbeddedConnection *connection, const QString &sql, QObject *parent)
    : QObject(parent), m_connection(connection)
{
    setSQL(sql);
}

void Query::setConnection(EmbeddedConnection *connection)
{
    if (Active())
        Close();
    m_connection = connection;
}

void Query::setSQL(const QString &sql)
{
    if (Active())
        Close();
    m_sql = sql;
    m_paramNames = sqlParameterNames(sql);
    m_params.clear();
}

void Query::setParam(const QString &name, const QVariant &value)
{
    if (!m_paramNames.contains(name, Qt::CaseInsensitive))
        throw TessaranError(QStringLiteral("Parameter '%1' not found").arg(name));
    m_params.insert(name.toLower(), value);
}

QVariant Query::param(const QString &name) const
{
    return m_params.value(name.toLower());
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
    if (Active())
        return;
    EmbeddedConnection &connection = requireConnection();
    const QByteArray statement = boundStatement().toUtf8();
    MYSQL *mysql = connection.handle();
    DatabaseThread::run([&] {
        if (mysql_real_query(mysql, statement.constData(), statement.size()) != 0)
            connection.throwError();
        MYSQL_RES *result = mysql_store_result(mysql);
        if (!result) {
            if (mysql_field_count(mysql) != 0)
                connection.throwError();
            throw TessaranError(QStringLiteral("The statement returned no result set"));
        }
        readMetadataAndRows(result);
        mysql_free_result(result);
    });
    m_state = State::Browse;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit reset();
    emit currentRowChanged(m_current);
}

namespace {

FieldDef::Kind kindOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return FieldDef::Kind::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return FieldDef::Kind::Decimal;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return FieldDef::Kind::Float;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return FieldDef::Kind::Date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return FieldDef::Kind::DateTime;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
        return f.charsetnr == 63 ? FieldDef::Kind::Blob : FieldDef::Kind::Text;
    default:
        return FieldDef::Kind::Text;
    }
}

int digits(const QByteArray &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 10 + (text.at(i) - '0');
    return value;
}

// The server's "yyyy-MM-dd", read directly: a list of many days parses one per row.
// The zero date "0000-00-00" is no day.
QDate serverDate(const QByteArray &text)
{
    if (text.size() < 10 || text.at(4) != '-' || text.at(7) != '-')
        return QDate();
    return QDate(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
}

QVariant valueOf(FieldDef::Kind kind, const char *data, unsigned long length)
{
    if (!data)
        return QVariant();
    const QByteArray bytes(data, int(length));
    switch (kind) {
    case FieldDef::Kind::Integer:
        return bytes.toLongLong();
    case FieldDef::Kind::Decimal:
        return QString::fromLatin1(bytes);
    case FieldDef::Kind::Float:
        return bytes.toDouble();
    case FieldDef::Kind::Date: {
        const QDate d = serverDate(bytes);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldDef::Kind::DateTime: {
        const QDate d = serverDate(bytes);
        const QTime t = bytes.size() >= 19 ? QTime(digits(bytes, 11, 2), digits(bytes, 14, 2), digits(bytes, 17, 2)) : QTime();
        return d.isValid() && t.isValid() ? QVariant(QDateTime(d, t)) : QVariant();
    }
    case FieldDef::Kind::Blob:
        return bytes;
    case FieldDef::Kind::Text:
        break;
    }
    return QString::fromUtf8(bytes);
}

} // namespace

void Query::readMetadataAndRows(st_mysql_res *result)
{
    MY_CHARSET_INFO charset{};
    mysql_get_character_set_info(requireConnection().handle(), &charset);
    const unsigned bytesPerCharacter = qMax(1u, charset.mbmaxlen);
    const unsigned count = mysql_num_fields(result);
    const MYSQL_FIELD *fields = mysql_fetch_fields(result);
    const QHash<QString, QString> keptLabels = [&] {
        QHash<QString, QString> labels;
        for (const FieldDef &f : std::as_const(m_fields))
            labels.insert(f.name.toLower(), f.displayLabel);
        return labels;
    }();
    m_fields.clear();
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD &f = fields[i];
        FieldDef def;
        def.name = QString::fromUtf8(f.name);
        def.displayLabel = keptLabels.value(def.name.toLower(), def.name);
        def.kind = kindOf(f);
        def.decimals = int(f.decimals);
        def.size = int(def.kind == FieldDef::Kind::Text ? f.length / bytesPerCharacter : f.length);
        def.table = QString::fromUtf8(f.org_table);
        def.database = QString::fromUtf8(f.db);
        def.originalName = QString::fromUtf8(f.org_name);
        def.primaryKey = (f.flags & PRI_KEY_FLAG) != 0;
        m_fields << def;
    }
    m_rows.clear();
    m_rows.reserve(mysql_num_rows(result));
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long *lengths = mysql_fetch_lengths(result);
        QVector<QVariant> values;
        values.resize(qsizetype(count));
        for (unsigned i = 0; i < count; ++i)
            values[int(i)] = valueOf(m_fields[int(i)].kind, row[i], lengths[i]);
        m_rows.push_back(std::move(values));
    }
}

void Query::Close()
{
    if (!Active())
        return;
    m_rows.clear();
    m_buffer.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    emit reset();
    emit currentRowChanged(-1);
}

void Query::moveTo(int row)
{
    if (m_state == State::Edit || m_state == State::Insert)
        Post();
    if (row != m_current) {
        m_current = row;
        emit currentRowChanged(row);
    }
}

void Query::setRecNo(int row)
{
    if (m_rows.empty())
        return;
    moveTo(qBound(0, row, RecordCount() - 1));
    m_bof = m_eof = false;
}

void Query::First()
{
    if (!m_rows.empty())
        moveTo(0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void Query::Last()
{
    if (!m_rows.empty())
        moveTo(RecordCount() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void Query::Next()
{
    if (m_current + 1 < RecordCount()) {
        moveTo(m_current + 1);
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void Query::Prior()
{
    if (m_current > 0) {
        moveTo(m_current - 1);
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool Query::Locate(const QString &fieldName, const QVariant &value, int options)
{
    if (!Active())
        throw TessaranError(QStringLiteral("Cannot search a closed dataset"));
    const int column = FieldByName(fieldName).index();
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString wanted = fieldText(m_fields[column], value);
    for (int row = 0; row < RecordCount(); ++row) {
        const QVariant &stored = m_rows[size_t(row)][column];
        if (stored.isNull() != value.isNull())
            continue;
        const QString text = fieldText(m_fields[column], stored);
        const bool match = (options & PartialKey) ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
        if (match) {
            setRecNo(row);
            return true;
        }
    }
    return false;
}

int Query::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Query::FieldByName(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw TessaranError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(this, index);
}

void Query::setDisplayLabel(int index, const QString &label)
{
    m_fields[index].displayLabel = label;
    emit displayLabelsChanged();
}

QVariant Query::rowValue(int row, int column) const
{
    if (row < 0 || row >= RecordCount() || column < 0 || column >= m_fields.size())
        return QVariant();
    if (row == m_current && m_state == State::Edit)
        return m_buffer.value(column);
    return m_rows[size_t(row)][column];
}

QVariant Query::currentValue(int column) const
{
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(column);
    if (m_current < 0)
        return QVariant();
    return m_rows[size_t(m_current)][column];
}

void Query::setBufferValue(int column, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw TessaranError(QStringLiteral("The dataset is not in edit or insert mode"));
    QVariant stored = value;
    // Decimals are kept as their exact text, whatever form the caller passed.
    if (m_fields[column].kind == FieldDef::Kind::Decimal && !value.isNull()) {
        if (value.metaType() == QMetaType::fromType<Currency>())
            stored = value.value<Currency>().toSqlText();
        else if (value.typeId() == QMetaType::Double)
            stored = QString::number(value.toDouble(), 'g', 17);
        else
            stored = value.toString();
    }
    m_buffer[column] = stored;
    m_modified.setBit(column);
    if (m_state == State::Edit)
        emit rowChanged(m_current);
}

void Query::requireState(State expected, const char *operation) const
{
    if (m_state != expected)
        throw TessaranError(QStringLiteral("Cannot %1: the dataset is %2")
                                .arg(QLatin1String(operation),
                                     m_state == State::Inactive ? QStringLiteral("closed")
                                     : m_state == State::Browse ? QStringLiteral("not being edited")
                                                                : QStringLiteral("already being edited")));
}

int Query::keyColumn() const
{
    QString table;
    int key = -1;
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        if (f.table.isEmpty())
            continue;
        if (!table.isEmpty() && table != f.table)
            throw TessaranError(QStringLiteral("The query joins several tables and cannot be changed"));
        table = f.table;
        if (f.primaryKey && key < 0)
            key = i;
    }
    if (key < 0)
        throw TessaranError(QStringLiteral("The query has no key column and cannot be changed"));
    return key;
}

QString Query::tableReference() const
{
    const FieldDef &key = m_fields[keyColumn()];
    return QStringLiteral("`%1`.`%2`").arg(key.database, key.table);
}

void Query::beginChange(State state, int position)
{
    if (m_state == State::Inactive)
        throw TessaranError(QStringLiteral("Cannot change a closed dataset"));
    if (m_state != State::Browse)
        Post();
    keyColumn();
    m_insertPosition = position;
    m_buffer = state == State::Edit ? m_rows[size_t(m_current)] : QVector<QVariant>(m_fields.size());
    m_modified = QBitArray(m_fields.size());
    m_state = state;
}

void Query::Insert()
{
    beginChange(State::Insert, m_current < 0 ? 0 : m_current);
}

void Query::Append()
{
    beginChange(State::Insert, RecordCount());
}

void Query::Edit()
{
    if (m_state == State::Browse && m_current < 0)
        throw TessaranError(QStringLiteral("Cannot edit: the dataset is empty"));
    if (m_state == State::Edit)
        return;
    beginChange(State::Edit, m_current);
}

QVector<QVariant> Query::reread(const QVariant &key)
{
    EmbeddedConnection &connection = requireConnection();
    QStringList columns;
    for (const FieldDef &f : std::as_const(m_fields))
        columns << (f.table.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("`%1`").arg(f.originalName));
    Query row(&connection, QStringLiteral("SELECT %1 FROM %2 WHERE `%3`=:key")
                               .arg(columns.join(QLatin1Char(',')), tableReference(), m_fields[keyColumn()].originalName));
    row.setParam(QStringLiteral("key"), key);
    row.Open();
    if (row.IsEmpty())
        throw TessaranError(QStringLiteral("The written row cannot be read back"));
    return row.m_rows.front();
}

void Query::Post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    EmbeddedConnection &connection = requireConnection();
    const int key = keyColumn();
    QStringList names, values, assignments;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_modified.testBit(i) || m_fields[i].table.isEmpty())
            continue;
        const QString name = QStringLiteral("`%1`").arg(m_fields[i].originalName);
        const QString value = connection.literal(m_buffer[i]);
        names << name;
        values << value;
        assignments << name + QLatin1Char('=') + value;
    }
    const QVariant newKey = m_buffer[key];
    if (m_state == State::Insert) {
        connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(tableReference(), names.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
        const int position = m_insertPosition;
        m_rows.insert(m_rows.begin() + position, reread(newKey));
        m_state = State::Browse;
        m_current = position;
        emit rowInserted(position);
        emit currentRowChanged(position);
        return;
    }
    if (!assignments.isEmpty()) {
        const QVariant oldKey = m_rows[size_t(m_current)][key];
        const quint64 matched = connection.execute(QStringLiteral("UPDATE %1 SET %2 WHERE `%3`=%4")
                                                       .arg(tableReference(), assignments.join(QLatin1Char(',')),
                                                            m_fields[key].originalName, connection.literal(oldKey)));
        if (matched == 0)
            throw TessaranError(QStringLiteral("The record to update was not found; it may have been deleted"));
        m_rows[size_t(m_current)] = reread(newKey);
    }
    m_state = State::Browse;
    emit rowChanged(m_current);
}

void Query::Cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    const bool wasEdit = m_state == State::Edit;
    m_state = State::Browse;
    m_buffer.clear();
    if (wasEdit)
        emit rowChanged(m_current);
}

void Query::Delete()
{
    if (m_state == State::Insert) {
        Cancel();
        return;
    }
    requireState(State::Browse, "delete");
    if (m_current < 0)
        throw TessaranError(QStringLiteral("Cannot delete: the dataset is empty"));
    EmbeddedConnection &connection = requireConnection();
    const int key = keyColumn();
    connection.execute(QStringLiteral("DELETE FROM %1 WHERE `%2`=%3")
                           .arg(tableReference(), m_fields[key].originalName,
                                connection.literal(m_rows[size_t(m_current)][key])));
    const int removed = m_current;
    m_rows.erase(m_rows.begin() + removed);
    emit rowRemoved(removed);
    m_current = m_rows.empty() ? -1 : qMin(removed, RecordCount() - 1);
    m_eof = m_rows.empty();
    emit currentRowChanged(m_current);
}
