#pragma once

#include "ui/KindTable.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QStackedWidget>

class GridView;
class QJsonObject;
class QHeaderView;
class QRadioButton;
class QTableView;
class Selection;

// The kind switcher and its grids (cxGrid1): one level with one table view per data
// kind, made from the kind table, each over the kind's shared query; only the active
// kind's level shows. The radio buttons that switch kinds are the layout's; their
// context menus and commands are the window's, found by the names the table gives.
class KindGrids : public QStackedWidget
{
    Q_OBJECT

public:
    struct Entry
    {
        const KindDescriptor *descriptor;
        TMainFrm::Kind kind;   // also what the store calls the kind's records
        QRadioButton *radio;
        QWidget *level;
        GridView *view;
    };

    // radios: the widget holding the kinds' radio buttons; commands: the object
    // holding their context menus and commands.
    KindGrids(QWidget *radios, QObject *commands, QWidget *parent);

    const QList<Entry> &entries() const { return m_entries; }
    const Entry &entry(TMainFrm::Kind kind) const;
    // The kind whose radio button is on.
    TMainFrm::Kind checkedKind() const;
    void showKind(TMainFrm::Kind kind);
    // Puts every view over its kind's shared query.
    void bind(Selection &selection);
    // Developer mode: the list edited in place takes edits and shows its identifier column.
    void setDevMode(bool on);
    // The column widths the user set, per view and field, to keep them between runs.
    QJsonObject columnWidths() const;
    void setColumnWidths(const QJsonObject &widths);

signals:
    // A kind's radio button was switched on.
    void kindChosen();
    // The focused record of a kind's list moved.
    void focusMoved(TMainFrm::Kind kind);
    // A view's model refused a change; the message says why.
    void failed(const QString &message);

private:
    // Hidden columns of a kind's view (again after each reopen).
    // The logical index of the rightmost shown column (it stretches), -1 when none.
    static int lastShownColumn(const QHeaderView &header);
    void applyColumns(const Entry &entry);

    QList<Entry> m_entries;
    Selection *m_selection = nullptr;
    bool m_devMode = false;
    bool m_applyingColumns = false;
    QHash<QString, QHash<QString, int>> m_widths;   // view name -> field name -> width
    // Lists whose columns wait for their texts to be measured until they are shown.
    QSet<TMainFrm::Kind> m_unsized;
};
