#pragma once

#include "settings/ChartLayout.h"
#include "store/StoreChange.h"

#include <QSplitter>

class HistoryChart;
class QAction;
class QMenu;
class TQZDLocalizer;
class Tdm;

// The grids and the history chart of the active kind, beside or below each other in one
// splitter. The chart follows the store's selection: the kind's list (the exchange rate
// per unit of the nominal, the refinancing rate, the inflation index, the minimum wage per
// month; a kind without days shows that there is nothing to draw), the country and the
// currency. The View menu shows or hides the chart and puts it below or beside the grid;
// that and the splitter's share are kept in the settings (ChartLayout).
class ChartPane : public QSplitter
{
    Q_OBJECT

public:
    // Reads the stored layout; throws TessaranError when the settings cannot be read.
    ChartPane(QWidget *grids, QWidget *parent);

    // Follows the store's selection from now on.
    void bind(Tdm &store);
    // The View menu: "ChartShown" and "ChartBelow".
    QMenu *viewMenu() const { return m_viewMenu; }
    HistoryChart *chart() const { return m_chart; }
    void localize(TQZDLocalizer &localizer);

    // The layout as it is now, and kept in the settings (throws TessaranError).
    ChartLayout layout() const;
    void saveLayout() const;

private:
    void applyLayout();
    // The chart's part of the splitter as it shows now; the last known while it is hidden.
    qint32 currentShare() const;
    void showKind(StoreChange::Table kind);
    void updateTitle();

    HistoryChart *m_chart;
    QMenu *m_viewMenu;
    QAction *m_shown;
    QAction *m_below;
    qint32 m_share;
    Tdm *m_store = nullptr;
    TQZDLocalizer *m_localizer = nullptr;
};
