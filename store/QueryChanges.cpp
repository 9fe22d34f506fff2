#include "Query.h"

#include "EmbeddedConnection.h"
#include "RowWriter.h"
#include "StoredNumber.h"
#include "TessaranError.h"

// Row changes of a query, written back to its table by the primary key.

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
            stored = storedNumberText(value.toDouble());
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
    Query row(&connection, QStringLiteral("SELECT %1 FROM %2 WHERE %3=:key")
                               .arg(columns.join(QLatin1Char(',')), tableReference(), keyColumnName()));
    row.setParam(QStringLiteral("key"), key);
    row.Open();
    if (row.IsEmpty())
        throw TessaranError(QStringLiteral("The written row cannot be read back"));
    return row.m_rows.front();
}

QString Query::keyColumnName() const
{
    return QStringLiteral("`%1`").arg(m_fields[keyColumn()].originalName);
}

void Query::Post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    EmbeddedConnection &connection = requireConnection();
    RowWriter::Values changed;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_modified.testBit(i) && !m_fields[i].table.isEmpty())
            changed << qMakePair(QStringLiteral("`%1`").arg(m_fields[i].originalName), m_buffer[i]);
    }
    const QVariant newKey = m_buffer[keyColumn()];
    if (m_state == State::Insert) {
        RowWriter::insert(&connection, tableReference(), changed);
        const int position = m_insertPosition;
        m_rows.insert(m_rows.begin() + position, reread(newKey));
        m_state = State::Browse;
        m_current = position;
        emit rowInserted(position);
        emit currentRowChanged(position);
        return;
    }
    if (!changed.isEmpty()) {
        RowWriter::update(&connection, tableReference(), keyColumnName(), m_rows[size_t(m_current)][keyColumn()], changed);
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
    RowWriter::remove(&requireConnection(), tableReference(), keyColumnName(), m_rows[size_t(m_current)][keyColumn()]);
    const int removed = m_current;
    m_rows.erase(m_rows.begin() + removed);
    emit rowRemoved(removed);
    m_current = m_rows.empty() ? -1 : qMin(removed, RecordCount() - 1);
    m_eof = m_rows.empty();
    emit currentRowChanged(m_current);
}
