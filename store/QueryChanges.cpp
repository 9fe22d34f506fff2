/*
 * Edits the current row of a query and writes it back to the one table behind its columns. Edit or
 * Insert fills m_buffer, setBufferValue changes it and marks the column in m_modified, and Post
 * writes the marked table columns through RowWriter, then reads the row back. Cancel drops the
 * buffer. Each change first calls keyColumn, so a query over several tables or without a key
 * throws before any signal is sent. Insert, Cancel and Delete emit paired about-to and done
 * signals around each change of rows, which a table model follows.
 */
#include "store/Query.h"

#include "store/EmbeddedConnection.h"
#include "store/RowWriter.h"
#include "store/StoredNumber.h"
#include "platform/TessaranError.h"

// Row changes of a query, written back to its table by the primary key.

void Query::setBufferValue(int column, const QVariant &value)
{
    // Only a row being edited or inserted has a buffer to write into.
    if (m_state != State::Edit && m_state != State::Insert)
        throw TessaranError(QStringLiteral("The dataset is not in edit or insert mode"));
    QVariant stored = value;
    // Decimals are kept as their exact text, whatever form the caller passed.
    if (m_fields[column].kind == FieldDef::Kind::Decimal && !value.isNull()) {
        // A Currency becomes its SQL text, a double goes through storedNumberText, and anything
        // else through toString, so every non-null decimal sits in the buffer as text.
        if (value.metaType() == QMetaType::fromType<Currency>())
            stored = value.value<Currency>().toSqlText();
        else if (value.typeId() == QMetaType::Double)
            stored = storedNumberText(value.toDouble());
        else
            stored = value.toString();
    }
    m_buffer[column] = stored;
    // This bit is what makes Post send the column; setting a column to the value it already holds
    // still marks it.
    m_modified.setBit(column);
    // Views repaint the current row from the buffer at once, before anything is written.
    emit rowChanged(m_current);
}

void Query::requireState(State expected, const char *operation) const
{
    // The message names the real state, e.g. requireState(Browse, "delete") during Edit gives
    // "Cannot delete: the dataset is already being edited".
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
    // Columns with no table (computed ones) are skipped and the first primary-key column wins:
    // fields id (key, table t), name (t) and total (no table) give 0, while a name from table u
    // would throw.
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

void Query::beginInsert(int position)
{
    if (m_state == State::Inactive)
        throw TessaranError(QStringLiteral("Cannot change a closed dataset"));
    // Called only for its checks, so an unchangeable query throws before rowAboutToBeInserted
    // opens a change that would never be closed.
    keyColumn();
    emit rowAboutToBeInserted(position);
    // The new row lives only in the buffer; m_rows gets it only in Post.
    m_buffer = QVector<QVariant>(m_fields.size());
    m_modified = QBitArray(m_fields.size());
    // Kept so Cancel can put the current row back.
    m_rowBeforeInsert = m_current;
    m_current = position;
    m_state = State::Insert;
    emit rowInserted(position);
    emit currentRowChanged(position);
}

void Query::Insert()
{
    checkBrowseMode();
    // With no current row the new row goes to position 0.
    beginInsert(m_current < 0 ? 0 : m_current);
}

void Query::Append()
{
    checkBrowseMode();
    // The new row goes after the last one.
    beginInsert(RecordCount());
}

void Query::Edit()
{
    // A second Edit keeps the pending buffer instead of reloading it from the row.
    if (m_state == State::Edit)
        return;
    checkBrowseMode();
    if (m_state == State::Inactive)
        throw TessaranError(QStringLiteral("Cannot change a closed dataset"));
    if (m_current < 0)
        throw TessaranError(QStringLiteral("Cannot edit: the dataset is empty"));
    keyColumn();
    // The buffer starts as a copy of the shown row, so unmarked columns keep their values.
    m_buffer = m_rows[size_t(m_current)];
    m_modified = QBitArray(m_fields.size());
    m_state = State::Edit;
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
    // For an update this is the edited key, which may differ from the stored one; the row is read
    // back by this new value.
    const QVariant newKey = m_buffer[keyColumn()];
    // Any marked column, computed ones included, changes what the view shows, though only table
    // columns are written.
    const bool shownValuesChange = m_state == State::Insert || m_modified.count(true) > 0;
    const bool writes = m_state == State::Insert || !changed.isEmpty();
    // If a write throws, the state and buffer are untouched, so the change stays pending for
    // another Post or a Cancel.
    if (m_state == State::Insert) {
        RowWriter::insert(&connection, tableReference(), changed);
        // The new row already shows at its place; it now holds what the table stored.
        m_rows.insert(m_rows.begin() + m_current, reread(newKey));
    } else if (!changed.isEmpty()) {
        // The WHERE clause uses the key still held in m_rows, the row's key before this edit.
        RowWriter::update(&connection, tableReference(), keyColumnName(), m_rows[size_t(m_current)][keyColumn()], changed);
        m_rows[size_t(m_current)] = reread(newKey);
    }
    m_state = State::Browse;
    m_buffer.clear();
    if (shownValuesChange)
        emit rowChanged(m_current);
    if (writes)
        emit written();
}

void Query::Cancel()
{
    if (m_state == State::Edit) {
        // A buffer with no marked column shows the same values as the stored row, so no repaint is
        // needed.
        const bool modified = m_modified.count(true) > 0;
        m_state = State::Browse;
        m_buffer.clear();
        if (modified)
            emit rowChanged(m_current);
    } else if (m_state == State::Insert) {
        const int position = m_current;
        emit rowAboutToBeRemoved(position);
        m_state = State::Browse;
        m_buffer.clear();
        m_current = m_rowBeforeInsert;
        emit rowRemoved(position);
        emit currentRowChanged(m_current);
    }
}

void Query::Delete()
{
    // A row being inserted is not in the table yet, so deleting it only drops the buffer.
    if (m_state == State::Insert) {
        Cancel();
        return;
    }
    requireState(State::Browse, "delete");
    if (m_current < 0)
        throw TessaranError(QStringLiteral("Cannot delete: the dataset is empty"));
    // The table row goes first; if that throws, m_rows and the current row stay as they were.
    RowWriter::remove(&requireConnection(), tableReference(), keyColumnName(), m_rows[size_t(m_current)][keyColumn()]);
    const int removed = m_current;
    emit rowAboutToBeRemoved(removed);
    m_rows.erase(m_rows.begin() + removed);
    // The next row moves up into the removed place; only removing the last row moves back. Of 5
    // rows, removing index 4 leaves current 3, while removing index 1 keeps current 1.
    m_current = m_rows.empty() ? -1 : qMin(removed, RecordCount() - 1);
    m_eof = m_rows.empty();
    emit rowRemoved(removed);
    emit currentRowChanged(m_current);
    emit written();
}
