/*
 * Presents a Query as a Qt table model and lets a view edit it in place. The constructor maps the
 * query's row signals onto the model's begin and end calls. It keeps m_icons, one lazily made icon
 * per row for the first blob column, in step with the rows. m_changingRows is set between each
 * begin and end, so a view's own current-index moves are ignored then. setData converts an
 * editor's value with storedValue and sets the query's field, submit and revert post or cancel,
 * and store errors become failed() instead of escaping into the view.
 */
#include "store/QueryTableModel.h"

#include "platform/IconFile.h"
#include "platform/TessaranError.h"

#include <QLocale>

namespace {

// An editor's value in the form Field::setValue takes; text in the user's own forms.
QVariant storedValue(const FieldDef &def, const QVariant &value)
{
    const QString text = value.toString().trimmed();
    // Blank input clears any non-text field to null; a text field keeps an empty string.
    if (value.isNull() || (text.isEmpty() && def.kind != FieldDef::Kind::Text))
        return QVariant();
    bool ok = true;
    QVariant stored;
    switch (def.kind) {
    case FieldDef::Kind::Integer:
        stored = text.toLongLong(&ok);
        break;
    case FieldDef::Kind::Decimal: {
        const QLocale locale;
        QString plain = text;
        // The current locale's group separators are removed before the exact decimal parse, e.g.
        // "1,234.50" becomes "1234.50" where the separator is a comma.
        plain.remove(locale.groupSeparator());
        const Currency amount = Currency::fromDecimalText(plain, &ok);
        stored = QVariant::fromValue(amount);
        break;
    }
    case FieldDef::Kind::Float:
        // Floats are read with the locale's own separators.
        stored = QLocale().toDouble(text, &ok);
        break;
    case FieldDef::Kind::Date:
    case FieldDef::Kind::DateTime:
        // A date editor's value is passed on as it came, if it holds a valid date or date-time.
        ok = value.canConvert<QDateTime>() && (value.toDate().isValid() || value.toDateTime().isValid());
        stored = value;
        break;
    case FieldDef::Kind::Text:
    case FieldDef::Kind::Blob:
        stored = value.toString();
        break;
    }
    // Any kind that fails to parse gives the same message, naming the trimmed input and the
    // field's label.
    if (!ok)
        throw TessaranError(QStringLiteral("'%1' is not a valid value for the field '%2'").arg(text, def.displayLabel));
    return stored;
}

bool isNumber(FieldDef::Kind kind)
{
    // Used by data() to right-align numeric columns.
    return kind == FieldDef::Kind::Integer || kind == FieldDef::Kind::Decimal || kind == FieldDef::Kind::Float;
}

} // namespace

QueryTableModel::QueryTableModel(Query *query, QObject *parent)
    : QAbstractTableModel(parent), m_query(query)
{
    resetIcons();
    // While the rows change, a view may move its current index on its own (off a
    // removed row); the query places its current row itself once the change is done.
    connect(query, &Query::aboutToReset, this, [this] {
        // Set until the matching end call, so setCurrentRow ignores view moves in between.
        m_changingRows = true;
        beginResetModel();
    });
    connect(query, &Query::reset, this, [this] {
        resetIcons();
        endResetModel();
        m_changingRows = false;
    });
    connect(query, &Query::rowAboutToBeInserted, this, [this](int row) {
        m_changingRows = true;
        beginInsertRows(QModelIndex(), row, row);
    });
    connect(query, &Query::rowInserted, this, [this](int row) {
        // A new row starts with no icon; inserting here keeps m_icons indexed like the query's
        // rows.
        m_icons.insert(m_icons.begin() + row, std::nullopt);
        endInsertRows();
        m_changingRows = false;
    });
    connect(query, &Query::rowAboutToBeRemoved, this, [this](int row) {
        m_changingRows = true;
        beginRemoveRows(QModelIndex(), row, row);
    });
    connect(query, &Query::rowRemoved, this, [this](int row) {
        m_icons.erase(m_icons.begin() + row);
        endRemoveRows();
        m_changingRows = false;
    });
    connect(query, &Query::rowChanged, this, [this](int row) {
        // The row's values may have changed, so its icon is made again on the next paint and every
        // column is repainted.
        m_icons[size_t(row)].reset();
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(query, &Query::displayLabelChanged, this,
            [this](int column) { emit headerDataChanged(Qt::Horizontal, column, column); });
    connect(query, &Query::currentRowChanged, this, &QueryTableModel::currentRowChanged);
}

// The fields change only with a reset; every painted cell asks for its decoration.
void QueryTableModel::resetIcons()
{
    m_iconColumn = -1;
    // The loop stops at the first blob column; with none, m_iconColumn stays -1 and no cell gets a
    // decoration.
    for (int i = 0; i < m_query->FieldCount() && m_iconColumn < 0; ++i)
        if (m_query->fieldDef(i).kind == FieldDef::Kind::Blob)
            m_iconColumn = i;
    // Called on construction and on every reset, so the cache always has one empty slot per row.
    m_icons.assign(size_t(m_query->rowCount()), std::nullopt);
}

int QueryTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : m_query->rowCount();
}

int QueryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_query->FieldCount();
}

QIcon QueryTableModel::rowIcon(int row) const
{
    // Made on first request and kept in the mutable vector, so repeated paints decode a row's
    // bytes once.
    std::optional<QIcon> &cached = m_icons[size_t(row)];
    // An ICO file holds the flag in several sizes; the icon keeps each of them.
    if (!cached)
        cached = IconFile::icon(m_query->rowValue(row, m_iconColumn).toByteArray());
    return *cached;
}

QVariant QueryTableModel::data(const QModelIndex &index, int role) const
{
    // Views ask for the data of no item (a combo box's icon with nothing chosen): no data.
    if (!index.isValid() || !checkIndex(index))
        return QVariant();
    const FieldDef &def = m_query->fieldDef(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Blobs show no text; their content is shown through DecorationRole.
        if (def.kind == FieldDef::Kind::Blob)
            return QVariant();
        return fieldText(def, m_query->rowValue(index.row(), index.column()));
    case Qt::EditRole: {
        const QVariant value = m_query->rowValue(index.row(), index.column());
        if (def.kind == FieldDef::Kind::Blob)
            return QVariant();
        // Date columns give their raw value so a date editor opens on it; other kinds edit their
        // shown text.
        if (def.kind == FieldDef::Kind::Date || def.kind == FieldDef::Kind::DateTime)
            return value;
        return fieldText(def, value);
    }
    case Qt::DecorationRole:
        if (index.column() == m_iconColumn)
            return rowIcon(index.row());
        return QVariant();
    case Qt::TextAlignmentRole:
        if (isNumber(def.kind))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Out-of-range sections fall back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_query->fieldDef(section).displayLabel;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid()) {
        const FieldDef &def = m_query->fieldDef(index.column());
        // Only columns of the query's table are written by Post, and blobs have no text editor
        // here.
        if (!def.table.isEmpty() && def.kind != FieldDef::Kind::Blob)
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

void QueryTableModel::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    // Editability changes the flags of every cell, so the whole range is reported; an empty model
    // has no range to report.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool QueryTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !checkIndex(index)
        || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        const bool changing = m_query->state() == Query::State::Edit || m_query->state() == Query::State::Insert;
        // The query is moved unless it is already editing or inserting this very row; moving it
        // while another row is pending hands that row to setRecNo.
        if (!changing || m_query->RecNo() != index.row())
            m_query->setRecNo(index.row());
        // In Insert the value goes into the new row's buffer without calling Edit.
        if (m_query->state() == Query::State::Browse)
            m_query->Edit();
        // storedValue throws for unparsable input, which lands in the catch like any store error.
        m_query->fieldAt(index.column()).setValue(storedValue(m_query->fieldDef(index.column()), value));
        return true;
    } catch (const TessaranError &error) {
        emit failed(error.message());
        return false;
    }
}

bool QueryTableModel::submit()
{
    try {
        // Post does nothing when no row is being changed, so submit then still returns true.
        m_query->Post();
        return true;
    } catch (const TessaranError &error) {
        emit failed(error.message());
        return false;
    }
}

void QueryTableModel::revert()
{
    m_query->Cancel();
}

bool QueryTableModel::setCurrentRow(int row)
{
    // A view moving its index off a row being removed or reset must not move the query.
    if (m_changingRows)
        return false;
    if (row == m_query->RecNo())
        return true;
    try {
        m_query->setRecNo(row);
        return true;
    } catch (const TessaranError &error) {
        emit failed(error.message());
        // Repeating the unchanged row lets a view put its selection back where the query is.
        emit currentRowChanged(m_query->RecNo());
        return false;
    }
}
