#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <QString>

class QTableView;
class Query;

// Between a grid view and its query's model: column captions that take the place of
// the fields' display labels in that one view (the caption pass sets them). Rows and
// values pass through unchanged.
class ColumnCaptions : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit ColumnCaptions(QObject *parent = nullptr);

    // The query whose field names the captions are keyed by, and its model.
    void setSource(Query *query, QAbstractItemModel *model);
    void setCaption(const QString &field, const QString &caption);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The captions of the view's ColumnCaptions model.
    static void set(QTableView *view, const QString &field, const QString &caption);

private:
    Query *m_query = nullptr;
    QHash<QString, QString> m_captions;   // keyed by lower-case field name
};
