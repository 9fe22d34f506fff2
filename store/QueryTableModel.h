#pragma once

#include "store/Query.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <optional>
#include <vector>

// A query's rows as a Qt table model, read through Query::rowValue() without copies.
// Headers are the fields' display labels; cells show the store's texts (amounts in their
// shortest form, days in the user's short date format); the first blob column (the
// flag) shows its ICO bytes as an icon, made once per row and kept until the row
// changes. The model's current row is the query's RecNo, in both directions.
class QueryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QueryTableModel(Query *query, QObject *parent = nullptr);

    Query *query() const { return m_query; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // In-place editing: setData() puts the row into Edit (or fills the row being
    // inserted); the change is written by submit() or when the current row moves,
    // and dropped by revert(). Columns of the query's table only, blobs excepted.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool submit() override;
    void revert() override;

    int currentRow() const { return m_query->RecNo(); }

public slots:
    // Moves the query's current row (writing a pending change first); ignored while the
    // rows are changing. On failure the
    // current row stays, failed() carries the message and currentRowChanged() repeats
    // the row, so a view can move back.
    bool setCurrentRow(int row);

signals:
    void currentRowChanged(int row);
    // A store error met while the view drove the query; the window shows it.
    void failed(const QString &message);

private:
    QIcon rowIcon(int row) const;
    void resetIcons();

    Query *const m_query;
    bool m_editable = false;
    bool m_changingRows = false;
    int m_iconColumn = -1;                               // the first blob column
    mutable std::vector<std::optional<QIcon>> m_icons;   // per shown row
};
