#pragma once

#include "store/Query.h"
#include "ui/chart/HistorySeries.h"

#include <QChartView>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

class QAction;
class QDateTimeAxis;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QMenu;
class QRubberBand;
class QScatterSeries;
class QValueAxis;

// A chart of one dated list (a shared query of the store) over its days. It follows the
// list as the grid does: a reopen or a changed row redraws it, the list's current row is
// marked, and a click on the chart makes the nearest record the current row, which moves
// the grid's focus. While hidden it only notes that the list changed and draws when shown,
// so a hidden chart costs the window nothing.
//
// The shown days: all of the list's, or a range chosen by a rubber band (left button),
// the mouse wheel (around the cursor), the keys + and -; panned by dragging with the
// middle button or Ctrl held, or by the arrow keys; Home and the context menu show all
// days again. The value axis fits the values of the shown days. The point under the
// cursor is shown with its day and value in the user's formats. The context menu also
// saves the chart as PNG or SVG.
class HistoryChart : public QChartView
{
    Q_OBJECT

public:
    // The texts of the current language.
    struct Texts
    {
        QString resetZoom;
        QString savePng;
        QString saveSvg;
        QString empty;   // shown when there is nothing to draw
    };

    explicit HistoryChart(QWidget *parent = nullptr);
    ~HistoryChart() override;

    // Draws these columns of the list and follows it; null draws nothing. Another list or
    // other columns show all days again.
    void showList(Query *list, const HistoryColumns &columns);
    Query *list() const { return m_list; }
    void setTitle(const QString &title);
    void setTexts(const Texts &texts);
    // The colour of the mark on the list's current record.
    void setMarkColour(const QColor &colour);

    // The days shown, a range of whole days. Zooming beyond the list's days shows all.
    void zoomToDays(const QDate &first, const QDate &last);
    // Shows `factor` times the present span (below 1 zooms in), keeping the axis position
    // `centre` where it is.
    void zoomBy(double factor, double centre);
    // Moves the shown days by a number of days (may be fractional), within the list's days.
    void panBy(double days);
    void resetZoom();
    bool isZoomed() const { return m_zoom.has_value(); }
    QDate firstShownDay() const;
    QDate lastShownDay() const;

    // What is drawn, for the window and its tests.
    const HistorySeries &series() const { return m_series; }
    const DayAxis &dayAxis() const { return m_dayAxis; }
    // The list row that is marked as the current record; -1 when none is.
    int markedRow() const;
    // The day and value of the point under the cursor; empty when the cursor is on none.
    QString pointText() const;
    // Where a point is drawn, in the viewport's coordinates.
    QPoint viewportPosition(int point);

    // Throw TessaranError naming the file and the cause when it cannot be written.
    void savePng(const QString &fileName);
    void saveSvg(const QString &fileName);

signals:
    // The points were read again from the list.
    void rebuilt();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    enum class Drag { None, Band, Pan };

    // The list changed: redraw now, or when shown.
    void listChanged();
    void rebuild();
    // The span of all of the list's days, half a day beyond each end.
    std::pair<double, double> fullSpan() const;
    std::pair<double, double> shownSpan() const;
    void setShownSpan(double from, double to);
    // Puts the axes on the shown span and fits the values of its points.
    void applySpan();
    // The line through the shown days' points, thinned to the plot's width.
    void drawLine();
    void updateMark();
    void showPointAt(const QPoint &viewportPosition);
    void hidePoint();
    void placeEmptyText();
    void applyLook();
    // The axis position under a viewport position.
    double axisPosition(const QPoint &viewportPosition);
    bool inPlotArea(const QPoint &viewportPosition);
    void focusNearest(const QPoint &viewportPosition);
    void exportAs(const QString &caption, const QString &filter, const QString &suffix,
                  void (HistoryChart::*save)(const QString &));
    // Runs an action of the user; an error it raises is shown in a message box.
    void guarded(const std::function<void()> &action);

    QPointer<Query> m_list;
    HistoryColumns m_columns;
    DayAxis m_dayAxis;
    HistorySeries m_series;
    bool m_stale = false;
    std::optional<std::pair<double, double>> m_zoom;

    QLineSeries *m_line;
    QScatterSeries *m_mark;
    QScatterSeries *m_hover;
    QDateTimeAxis *m_days;
    QValueAxis *m_values;
    QGraphicsSimpleTextItem *m_emptyText;
    QGraphicsRectItem *m_pointBox;
    QGraphicsSimpleTextItem *m_pointText;
    int m_hoverPoint = -1;

    Drag m_drag = Drag::None;
    QPoint m_dragFrom;
    QPoint m_dragLast;
    QRubberBand *m_band;

    Texts m_texts;
    QMenu *m_menu;
    QAction *m_resetZoom;
    QAction *m_savePng;
    QAction *m_saveSvg;
};
