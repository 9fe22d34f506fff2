#pragma once

#include "store/Field.h"

#include <QBitArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

class EmbeddedConnection;

// A statement with :named parameters and the rows it returned, with a current row,
// lookups and row-at-a-time changes written back to the statement's table.
// Item models sit on it through rowCount(), rowValue() and its signals, without copying
// rows. Every change of the rows is announced before it happens and reported after it,
// so a model can call beginInsertRows/beginRemoveRows/beginResetModel in time.
class Query : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum LocateOption { CaseSensitive = 0, CaseInsensitive = 1, PartialKey = 2 };

    explicit Query(QObject *parent = nullptr);
    Query(EmbeddedConnection *connection, const QString &sql, QObject *parent = nullptr);

    void setConnection(EmbeddedConnection *connection);
    EmbeddedConnection *connection() const { return m_connection; }

    void setSQL(const QString &sql);
    QString SQL() const { return m_sql; }
    // Values are bound as literals quoted and escaped by the connection; an unset
    // parameter is NULL.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const { return m_params.value(name.toLower()); }
    // A prepared query is parsed by the server once per connection and then only run,
    // its parameters sent as values: for the lookups clients repeat. Parameters are then
    // whole numbers, days, moments or texts.
    void setPrepared(bool prepared) { m_prepared = prepared; }

    void Open();
    void Close();
    void Reopen() { Close(); Open(); }
    bool Active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // The stored rows; a row being inserted counts once it is posted.
    int RecordCount() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.empty(); }
    // -1 when there is no row; while inserting, the new row's place among the rows a
    // view shows.
    int RecNo() const { return m_current; }
    void setRecNo(int row);
    void First();
    void Last();
    void Next();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    // Moves to the first row whose field equals value; stays put and answers false
    // when none does.
    bool Locate(const QString &fieldName, const QVariant &value, int options = CaseSensitive);
    // The row Locate would move to, without moving; -1 when none matches.
    int findRow(const QString &fieldName, const QVariant &value, int options = CaseSensitive);

    int FieldCount() const { return m_fields.size(); }
    Field fieldAt(int index) { return Field(this, index); }
    const FieldDef &fieldDef(int index) const { return m_fields.at(index); }
    // Case-blind; throws "Field 'name' not found" for a column the result lacks.
    Field FieldByName(const QString &name);
    int fieldIndex(const QString &name) const;   // -1 when missing
    void setDisplayLabel(int index, const QString &label);

    // The rows a view shows: the stored rows and, while inserting, the new row at its
    // place. The row being inserted or edited shows its unposted values.
    int rowCount() const { return RecordCount() + (m_state == State::Insert ? 1 : 0); }
    QVariant rowValue(int row, int column) const;

    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();

signals:
    // Rows and fields are replaced: opened, closed or reread.
    void aboutToReset();
    void reset();
    // A row enters the rows a view shows (Insert, Append) or leaves them (Delete,
    // Cancel of an insert); row numbers are those of rowValue().
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);
    void displayLabelChanged(int column);
    // A row change reached the table (Post of an insert or an edit, Delete).
    void written();

private:
    friend class Field;
    QVariant currentValue(int column) const;
    void setBufferValue(int column, const QVariant &value);
    EmbeddedConnection &requireConnection() const;
    QString boundStatement() const;
    void readMetadataAndRows(struct st_mysql_res *result, QVector<FieldDef> &fields,
                             std::vector<QVector<QVariant>> &rows) const;
    void readFields(struct st_mysql_res *result, QVector<FieldDef> &fields) const;
    void readPrepared(EmbeddedConnection &connection, QVector<FieldDef> &fields,
                      std::vector<QVector<QVariant>> &rows) const;
    void requireState(State expected, const char *operation) const;
    int keyColumn() const;
    QString keyColumnName() const;   // quoted for a statement
    QString tableReference() const;
    QVector<QVariant> reread(const QVariant &key);
    void checkBrowseMode();
    void beginInsert(int position);
    void moveTo(int row);

    EmbeddedConnection *m_connection = nullptr;
    QString m_sql;
    QStringList m_paramNames;
    QVariantHash m_params;   // keyed by lower-case name
    bool m_prepared = false;
    QVector<FieldDef> m_fields;
    std::vector<QVector<QVariant>> m_rows;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    QVector<QVariant> m_buffer;          // the row being inserted or edited
    QBitArray m_modified;
    int m_rowBeforeInsert = -1;          // where Cancel of an insert returns
};
