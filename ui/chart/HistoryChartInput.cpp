// What the mouse and the keys do on the chart: zoom by a band of days, by the wheel and
// by keys, panning, the point under the cursor, a click that focuses a record, the menu.
#include "ui/chart/HistoryChart.h"

#include "platform/TessaranError.h"
#include "store/Query.h"
#include "ui/widgets/MessageBox.h"

#include <QContextMenuEvent>
#include <QLineSeries>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>

#include <cmath>
#include <exception>

namespace {

// A press and release closer than this is a click, not a band.
constexpr int ClickDistance = 4;
// One notch of the wheel or one key press shows this part of the span.
constexpr double ZoomStep = 0.8;
// An arrow key moves the shown days by this part of their span.
constexpr double PanStep = 0.1;

} // namespace

double HistoryChart::axisPosition(const QPoint &viewportPosition)
{
    // Maps the viewport position to the scene, then to the chart, then to the axes of m_line. The
    // x is in the day axis's units, which MsPerDay turns into days.
    return chart()->mapToValue(chart()->mapFromScene(mapToScene(viewportPosition)), m_line).x();
}

bool HistoryChart::inPlotArea(const QPoint &viewportPosition)
{
    return chart()->plotArea().contains(chart()->mapFromScene(mapToScene(viewportPosition)));
}

void HistoryChart::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const bool pan = event->button() == Qt::MiddleButton
                     || (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier));
    // A press outside the plot area, or of a button other than left or middle, keeps QChartView's
    // handling. Inside, the press starts a band (left button) or a pan (middle button, or left
    // with Ctrl).
    if (!inPlotArea(at) || (event->button() != Qt::LeftButton && !pan)) {
        QChartView::mousePressEvent(event);
        return;
    }
    hidePoint();
    m_drag = pan ? Drag::Pan : Drag::Band;
    m_dragFrom = m_dragLast = at;
    event->accept();
}

void HistoryChart::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    switch (m_drag) {
    case Drag::None:
        showPointAt(at);
        break;
    case Drag::Pan:
        // The axis difference between the last position and this one is how far the days moved
        // under the cursor. Moving the span the other way keeps the grabbed day under the cursor,
        // so a drag to the right over 3 days gives panBy(-3).
        panBy((axisPosition(m_dragLast) - axisPosition(at)) / DayAxis::MsPerDay);
        m_dragLast = at;
        break;
    case Drag::Band: {
        // A band of days: the plot area's full height between the two days.
        const QRect plot = mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
        const int left = std::clamp(std::min(m_dragFrom.x(), at.x()), plot.left(), plot.right());
        const int right = std::clamp(std::max(m_dragFrom.x(), at.x()), plot.left(), plot.right());
        m_band->setGeometry(QRect(QPoint(left, plot.top()), QPoint(right, plot.bottom())));
        // Hidden while no wider than ClickDistance, so a click shows no band.
        m_band->setVisible(right - left > ClickDistance);
        break;
    }
    }
    event->accept();
}

void HistoryChart::mouseReleaseEvent(QMouseEvent *event)
{
    // The drag ends here whatever the release does. A pan was applied while moving, so it needs
    // nothing more.
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (drag == Drag::None) {
        QChartView::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    m_band->hide();
    if (drag == Drag::Band) {
        // Only the horizontal distance counts: a release within 4 pixels of the press is a click,
        // which focuses the nearest record.
        if (std::abs(at.x() - m_dragFrom.x()) <= ClickDistance) {
            focusNearest(at);
        } else {
            const QDate first = m_dayAxis.day(axisPosition(QPoint(std::min(m_dragFrom.x(), at.x()), at.y())));
            const QDate last = m_dayAxis.day(axisPosition(QPoint(std::max(m_dragFrom.x(), at.x()), at.y())));
            zoomToDays(first, last);
        }
    }
    event->accept();
}

void HistoryChart::focusNearest(const QPoint &viewportPosition)
{
    const auto [from, to] = shownSpan();
    // The position is clamped to the shown days, so a release beyond the plot's edge still picks a
    // shown point. nearest gives -1 on an empty series.
    const int point = m_series.nearest(std::clamp(axisPosition(viewportPosition), from, to));
    if (point < 0 || !m_list)
        return;
    const int row = m_series.rowOfPoint[size_t(point)];
    guarded([this, row] { m_list->setRecNo(row); });
}

void HistoryChart::wheelEvent(QWheelEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int notches = event->angleDelta().y();
    // A purely horizontal scroll, or one outside the plot, is ignored so that it goes on to the
    // parent.
    if (notches == 0 || !inPlotArea(at)) {
        event->ignore();
        return;
    }
    // angleDelta counts eighths of a degree, 120 to a usual notch. One notch forward shows 0.8 of
    // the span, one back 1.25 times it, and a half notch of 60 shows about 0.89. The day under the
    // cursor stays put, and the hover point is found again.
    zoomBy(std::pow(ZoomStep, notches / 120.0), axisPosition(at));
    showPointAt(at);
    event->accept();
}

void HistoryChart::keyPressEvent(QKeyEvent *event)
{
    const auto [from, to] = shownSpan();
    const double spanDays = (to - from) / DayAxis::MsPerDay;
    // + and = zoom in about the centre. An arrow moves the shown days by a tenth of their span,
    // which is 3 days when 30 are shown. Other keys keep QChartView's handling.
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(ZoomStep, (from + to) / 2);
        break;
    case Qt::Key_Minus:
        zoomBy(1 / ZoomStep, (from + to) / 2);
        break;
    case Qt::Key_Left:
        panBy(-spanDays * PanStep);
        break;
    case Qt::Key_Right:
        panBy(spanDays * PanStep);
        break;
    case Qt::Key_Home:
        resetZoom();
        break;
    default:
        QChartView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void HistoryChart::leaveEvent(QEvent *event)
{
    hidePoint();
    QChartView::leaveEvent(event);
}

void HistoryChart::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->popup(event->globalPos());
    event->accept();
}

void HistoryChart::guarded(const std::function<void()> &action)
{
    // A TessaranError shows its message; any other std::exception shows its what() read as local
    // 8-bit text. Both appear in a box titled like the window; other throws go on.
    try {
        action();
    } catch (const TessaranError &error) {
        MessageBox::critical(this, window()->windowTitle(), error.message());
    } catch (const std::exception &error) {
        MessageBox::critical(this, window()->windowTitle(), QString::fromLocal8Bit(error.what()));
    }
}
