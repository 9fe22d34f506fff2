// The chart, its series and axes, following its list, the shown span and the marks.
#include "ui/chart/HistoryChart.h"

#include "platform/Currency.h"
#include "platform/ShortDate.h"

#include <QAction>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QMenu>
#include <QRubberBand>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// A day's point sits at its noon, so half a day on either side covers the whole day.
constexpr double HalfDay = DayAxis::MsPerDay / 2;
// The days shown when there is nothing to draw.
constexpr int EmptySpanDays = 30;

// The axis range takes whole milliseconds, so positions are rounded.
QDateTime axisMoment(double x)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(x)));
}

} // namespace

HistoryChart::HistoryChart(QWidget *parent)
    : QChartView(parent)
    , m_line(new QLineSeries)
    , m_mark(new QScatterSeries)
    , m_hover(new QScatterSeries)
    , m_days(new QDateTimeAxis)
    , m_values(new QValueAxis)
    , m_band(new QRubberBand(QRubberBand::Rectangle, viewport()))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("HistoryChart"));
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::ClickFocus);
    // The view's own rubber-band zoom is off; spans change through setShownSpan and resetZoom.
    setRubberBand(QChartView::NoRubberBand);
    // Cursor moves reach the viewport without a button pressed, which hovering over points needs.
    viewport()->setMouseTracking(true);

    QChart *chart = this->chart();
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    m_days->setFormat(ShortDateFormat());
    m_values->setTickCount(5);
    chart->addAxis(m_days, Qt::AlignBottom);
    chart->addAxis(m_values, Qt::AlignLeft);

    // The mark of the current record and the point under the cursor, drawn over the line.
    m_mark->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    m_mark->setMarkerSize(11);
    m_hover->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    m_hover->setMarkerSize(7);
    // Each series is attached to both axes, so mapping through m_line places the line, the mark
    // and the hover point alike.
    for (QXYSeries *series : {static_cast<QXYSeries *>(m_line), static_cast<QXYSeries *>(m_mark),
                              static_cast<QXYSeries *>(m_hover)}) {
        chart->addSeries(series);
        series->attachAxis(m_days);
        series->attachAxis(m_values);
    }

    m_emptyText = new QGraphicsSimpleTextItem(chart);
    m_emptyText->setZValue(10);
    m_pointBox = new QGraphicsRectItem(chart);
    // The point box sits above the empty text.
    m_pointBox->setZValue(11);
    m_pointBox->hide();
    m_pointText = new QGraphicsSimpleTextItem(m_pointBox);
    // A new plot area stales the hover box's position, moves the centre for the empty text and
    // changes how many points the line needs.
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        placeEmptyText();
        hidePoint();
        drawLine();
    });

    m_resetZoom = m_menu->addAction(QStringLiteral("Show all days"));
    m_resetZoom->setObjectName(QStringLiteral("ChartResetZoom"));
    m_menu->addSeparator();
    m_savePng = m_menu->addAction(QStringLiteral("Save as PNG..."));
    m_savePng->setObjectName(QStringLiteral("ChartSavePng"));
    m_saveSvg = m_menu->addAction(QStringLiteral("Save as SVG..."));
    m_saveSvg->setObjectName(QStringLiteral("ChartSaveSvg"));
    connect(m_resetZoom, &QAction::triggered, this, &HistoryChart::resetZoom);
    connect(m_savePng, &QAction::triggered, this, [this] {
        exportAs(m_texts.savePng, QStringLiteral("PNG (*.png)"), QStringLiteral("png"), &HistoryChart::savePng);
    });
    connect(m_saveSvg, &QAction::triggered, this, [this] {
        exportAs(m_texts.saveSvg, QStringLiteral("SVG (*.svg)"), QStringLiteral("svg"), &HistoryChart::saveSvg);
    });

    applyLook();
    // With no list yet, this shows the empty span ending today.
    rebuild();
}

HistoryChart::~HistoryChart() = default;

void HistoryChart::showList(Query *list, const HistoryColumns &columns)
{
    // The zoom is kept when the same list comes back with the same columns.
    if (list != m_list || !(columns == m_columns))
        m_zoom.reset();
    // Drops every connection from the old list to this view, the currentRowChanged lambda
    // included.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    m_columns = columns;
    if (list) {
        connect(list, &Query::reset, this, &HistoryChart::listChanged);
        for (auto rowsChanged : {&Query::rowInserted, &Query::rowRemoved, &Query::rowChanged})
            connect(list, rowsChanged, this, &HistoryChart::listChanged);
        connect(list, &Query::currentRowChanged, this, [this] {
            // While stale, pointOfRow belongs to the old series; the mark waits for the rebuild.
            if (!m_stale)
                updateMark();
        });
    }
    listChanged();
}

void HistoryChart::setTitle(const QString &title)
{
    chart()->setTitle(title);
}

void HistoryChart::setTexts(const Texts &texts)
{
    m_texts = texts;
    m_resetZoom->setText(texts.resetZoom);
    m_savePng->setText(texts.savePng);
    m_saveSvg->setText(texts.saveSvg);
    m_emptyText->setText(texts.empty);
    placeEmptyText();
}

void HistoryChart::setMarkColour(const QColor &colour)
{
    m_mark->setColor(colour);
    m_mark->setBorderColor(colour);
}

void HistoryChart::listChanged()
{
    // A reopen closes the list first: drawing it empty in between would only cost time.
    if (isVisible() && (!m_list || m_list->Active()))
        rebuild();
    else
        m_stale = true;
}

void HistoryChart::showEvent(QShowEvent *event)
{
    QChartView::showEvent(event);
    // Changes deferred while hidden are drawn now.
    if (m_stale)
        rebuild();
}

void HistoryChart::rebuild()
{
    m_stale = false;
    hidePoint();
    // An inactive list gives an empty series, so the empty text shows.
    m_series = m_list && m_list->Active() ? HistorySeries::read(*m_list, m_columns, m_dayAxis) : HistorySeries();
    m_emptyText->setVisible(m_series.isEmpty());
    applySpan();
    updateMark();
    emit rebuilt();
}

std::pair<double, double> HistoryChart::fullSpan() const
{
    // Empty: the thirty days up to today, ending half a day after today's noon.
    if (m_series.isEmpty()) {
        const double today = m_dayAxis.x(QDate::currentDate());
        return {today - EmptySpanDays * DayAxis::MsPerDay, today + HalfDay};
    }
    return {m_series.points.constFirst().x() - HalfDay, m_series.points.constLast().x() + HalfDay};
}

std::pair<double, double> HistoryChart::shownSpan() const
{
    // fullSpan is computed on every call, even with a zoom set.
    return m_zoom.value_or(fullSpan());
}

void HistoryChart::setShownSpan(double from, double to)
{
    const auto [first, last] = fullSpan();
    // At least one day shows, and nothing beyond the list's days.
    const double width = std::max(to - from, DayAxis::MsPerDay);
    if (width >= last - first) {
        m_zoom.reset();
    } else {
        from = std::clamp(from, first, last - width);
        m_zoom = std::make_pair(from, from + width);
    }
    applySpan();
}

void HistoryChart::zoomToDays(const QDate &first, const QDate &last)
{
    // The two days may come in either order.
    const auto [from, to] = std::minmax(first, last);
    setShownSpan(m_dayAxis.x(from) - HalfDay, m_dayAxis.x(to) + HalfDay);
}

void HistoryChart::zoomBy(double factor, double centre)
{
    const auto [from, to] = shownSpan();
    // The centre stays put: span 0 to 10, centre 4, factor 0.5 gives 2 to 7; a factor above 1
    // zooms out.
    setShownSpan(centre - (centre - from) * factor, centre + (to - centre) * factor);
}

void HistoryChart::panBy(double days)
{
    // Without a zoom the full span shows and there is nowhere to pan.
    if (!m_zoom)
        return;
    const auto [from, to] = *m_zoom;
    setShownSpan(from + days * DayAxis::MsPerDay, to + days * DayAxis::MsPerDay);
}

void HistoryChart::resetZoom()
{
    m_zoom.reset();
    applySpan();
}

QDate HistoryChart::firstShownDay() const
{
    // Half a day inside the span's edge lands on the first shown day's noon.
    return m_dayAxis.day(shownSpan().first + HalfDay);
}

QDate HistoryChart::lastShownDay() const
{
    return m_dayAxis.day(shownSpan().second - HalfDay);
}

void HistoryChart::applySpan()
{
    hidePoint();
    const auto [from, to] = shownSpan();
    m_days->setRange(axisMoment(from), axisMoment(to));
    m_resetZoom->setEnabled(isZoomed());

    drawLine();

    // A half-open index range of the points inside the span.
    const auto [first, end] = m_series.between(from, to);
    if (first >= end) {
        // With no points in view, an arbitrary 0..1 range keeps the axis valid.
        m_values->setRange(0, 1);
        return;
    }
    const auto [low, high] = std::minmax_element(m_series.points.cbegin() + first, m_series.points.cbegin() + end,
                                                 [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    // A flat run of values still gets a band around it.
    const double margin = high->y() > low->y() ? (high->y() - low->y()) * 0.05
                                              : std::max(std::abs(low->y()) * 0.01, 0.01);
    m_values->setRange(low->y() - margin, high->y() + margin);
    // This may widen the range further to round tick values.
    m_values->applyNiceNumbers();
}

void HistoryChart::drawLine()
{
    // A point of the line every second pixel is as much as the eye takes in.
    const auto [from, to] = shownSpan();
    // An 800-pixel plot asks for up to 400 points; a plot under two pixels wide still asks for
    // one.
    m_line->replace(m_series.drawn(from, to, std::max(1, int(chart()->plotArea().width()) / 2)));
}

void HistoryChart::updateMark()
{
    // markedRow has already checked that the row has a point, so the index is valid here.
    const int point = markedRow() < 0 ? -1 : m_series.pointOfRow[size_t(markedRow())];
    if (point < 0)
        m_mark->clear();
    else
        m_mark->replace(QList<QPointF>{m_series.points.at(point)});
}

int HistoryChart::markedRow() const
{
    // A stale series' pointOfRow no longer matches the list's rows.
    if (!m_list || m_stale)
        return -1;
    const int row = m_list->RecNo();
    return row >= 0 && size_t(row) < m_series.pointOfRow.size() && m_series.pointOfRow[size_t(row)] >= 0 ? row : -1;
}

QString HistoryChart::pointText() const
{
    return m_pointBox->isVisible() ? m_pointText->text() : QString();
}

QPoint HistoryChart::viewportPosition(int point)
{
    const QPointF inChart = chart()->mapToPosition(m_series.points.at(point), m_line);
    // Chart coordinates go through the scene to the viewport.
    return mapFromScene(chart()->mapToScene(inChart));
}

void HistoryChart::showPointAt(const QPoint &viewportPosition)
{
    if (m_series.isEmpty() || !inPlotArea(viewportPosition)) {
        hidePoint();
        return;
    }
    const auto [from, to] = shownSpan();
    // The cursor's axis position is clamped to the shown span before the nearest point is looked
    // up.
    const int point = m_series.nearest(std::clamp(axisPosition(viewportPosition), from, to));
    // The same point already shown needs no redraw.
    if (point == m_hoverPoint && m_pointBox->isVisible())
        return;
    m_hoverPoint = point;
    const QPointF value = m_series.points.at(point);
    m_hover->replace(QList<QPointF>{value});
    m_pointText->setText(ShortDateText(m_dayAxis.day(value.x())) + QStringLiteral("  ")
                         + Currency::fromDouble(value.y()).toShortText());

    // Beside the point, inside the plot area.
    const QRectF plot = chart()->plotArea();
    const QRectF text = m_pointText->boundingRect();
    const QSizeF box(text.width() + 8, text.height() + 4);
    const QPointF at = chart()->mapToPosition(value, m_line);
    // Up and to the right by 8 pixels by default; flipped to the left past the plot's right edge,
    // and below the point above its top.
    QPointF corner(at.x() + 8, at.y() - box.height() - 8);
    if (corner.x() + box.width() > plot.right())
        corner.setX(at.x() - box.width() - 8);
    if (corner.y() < plot.top())
        corner.setY(at.y() + 8);
    m_pointBox->setRect(QRectF(QPointF(0, 0), box));
    m_pointBox->setPos(corner);
    m_pointText->setPos(4, 2);
    m_pointBox->show();
}

void HistoryChart::hidePoint()
{
    m_hoverPoint = -1;
    m_pointBox->hide();
    m_hover->clear();
}

void HistoryChart::placeEmptyText()
{
    const QRectF plot = chart()->plotArea();
    const QRectF text = m_emptyText->boundingRect();
    m_emptyText->setPos(plot.center() - text.center());
}

void HistoryChart::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    // A day label is about 90 pixels wide: as many as fit.
    m_days->setTickCount(std::clamp(width() / 110, 2, 10));
}

void HistoryChart::changeEvent(QEvent *event)
{
    QChartView::changeEvent(event);
    // A skin change re-applies the colours.
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

void HistoryChart::applyLook()
{
    // The skin's colours: the chart is a part of the window, not a picture on it.
    const QPalette colours = palette();
    QChart *chart = this->chart();
    chart->setBackgroundBrush(colours.base());
    chart->setBackgroundPen(Qt::NoPen);
    chart->setTitleBrush(colours.text());
    for (QAbstractAxis *axis : {static_cast<QAbstractAxis *>(m_days), static_cast<QAbstractAxis *>(m_values)}) {
        axis->setLabelsBrush(colours.text());
        axis->setLinePenColor(colours.color(QPalette::Mid));
        axis->setGridLineColor(colours.color(QPalette::Midlight));
    }
    m_emptyText->setBrush(colours.placeholderText());
    m_pointBox->setBrush(colours.toolTipBase());
    m_pointBox->setPen(QPen(colours.color(QPalette::Mid)));
    m_pointText->setBrush(colours.toolTipText());
    m_hover->setColor(colours.color(QPalette::Text));
    // The hover point takes the text colour with a base-coloured border, so it stands out on the
    // line.
    m_hover->setBorderColor(colours.color(QPalette::Base));
}
