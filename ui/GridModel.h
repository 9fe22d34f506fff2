#pragma once

#include "store/QueryTableModel.h"

#include <QHash>
#include <QString>

class QTableView;

// A grid view's model: the query's rows, with column captions that take the place of
// the fields' display labels in that one view (the caption pass sets them).
class GridModel : public QueryTableModel
{
    Q_OBJECT

public:
    explicit GridModel(Query *query, QObject *parent = nullptr);

    void setCaption(const QString &field, const QString &caption);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Sets a caption of the view's GridModel; a view not yet bound has none to set.
    static void setCaption(QTableView *view, const QString &field, const QString &caption);

private:
    QHash<QString, QString> m_captions;   // keyed by lower-case field name
};
