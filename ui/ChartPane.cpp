/*
 * Puts the grids and a history chart in one splitter, and keeps the chart in step with the View
 * menu and the store's selection. The constructor restores the shown, below and share values from
 * the stored layout. Both toggles re-measure the share and then apply the layout again. bind
 * follows the selection and draws the current kind. localize supplies the texts and the localizer
 * that updateTitle needs, so the title is set only after both bind and localize have run.
 */
#include "ui/ChartPane.h"

#include "localization/Localizer.h"
#include "store/Query.h"
#include "store/Selection.h"
#include "store/Tdm.h"
#include "ui/KindTable.h"
#include "ui/chart/HistoryChart.h"

#include <QAction>
#include <QMenu>

#include <optional>

namespace {

// A linear search over every kind descriptor, returning nullptr for a kind that has none.
const KindDescriptor *descriptorOf(StoreChange::Table kind)
{
    for (const KindDescriptor &descriptor : KindDescriptor::all())
        if (descriptor.kind == kind)
            return &descriptor;
    return nullptr;
}

// A kind is drawn when its records have days: the day and the value its record panel
// shows, the exchange rate per unit of the nominal.
std::optional<HistoryColumns> columnsOf(StoreChange::Table kind)
{
    // A kind with no panel, or whose first panel column is not a date, gives no columns, and
    // showKind then hands the chart no list.
    const KindDescriptor *descriptor = descriptorOf(kind);
    if (!descriptor || !descriptor->panel || !descriptor->panel->firstColumnIsDate)
        return std::nullopt;
    const KindDescriptor::Panel &panel = *descriptor->panel;
    return HistoryColumns{QLatin1String(panel.firstColumn), QLatin1String(panel.rateField),
                          panel.exchangeRate ? QStringLiteral("ToNumberUnits") : QString()};
}

// The letter code of a currency of the country list: of the country with this
// identifier, or of this numeric code. Read without moving the list's current row, which
// a row being edited in place must keep.
QString letterCode(const Query &countries, const QString &column, const QString &value)
{
    const int key = countries.fieldIndex(column);
    const int letters = countries.fieldIndex(QStringLiteral("LetterCode"));
    if (key < 0 || letters < 0 || value.isEmpty())
        return QString();
    // Rows are read by index and the first match wins. An unknown column or an empty value gives
    // an empty code.
    for (int row = 0; row < countries.RecordCount(); ++row)
        if (countries.rowValue(row, key).toString() == value)
            return countries.rowValue(row, letters).toString();
    return QString();
}

} // namespace

ChartPane::ChartPane(QWidget *grids, QWidget *parent)
    : QSplitter(parent)
    , m_chart(new HistoryChart(this))
    , m_viewMenu(new QMenu(QStringLiteral("Вид"), parent))
    , m_shown(m_viewMenu->addAction(QStringLiteral("График истории")))
    , m_below(m_viewMenu->addAction(QStringLiteral("График под таблицей")))
{
    setObjectName(QStringLiteral("ChartSplitter"));
    setChildrenCollapsible(false);
    // The grids are section 0 and the chart is section 1. currentShare and applyLayout rely on
    // this order.
    addWidget(grids);
    addWidget(m_chart);
    setStretchFactor(0, 1);
    setStretchFactor(1, 1);
    m_chart->setMarkColour(TMainFrm::cxStyle1Text());

    m_viewMenu->setObjectName(QStringLiteral("ViewMenu"));
    m_shown->setObjectName(QStringLiteral("ChartShown"));
    m_below->setObjectName(QStringLiteral("ChartBelow"));
    m_shown->setCheckable(true);
    m_below->setCheckable(true);

    const ChartLayout stored = LoadChartLayout();
    m_shown->setChecked(stored.shown);
    m_below->setChecked(stored.below);
    m_share = stored.share;
    applyLayout();
    // The chart keeps its share of the space when it moves or comes back.
    for (QAction *toggle : {m_shown, m_below})
        connect(toggle, &QAction::toggled, this, [this] {
            // This is measured before applyLayout, while the sizes still show the old arrangement.
            // Hiding the chart keeps its last visible share; showing it keeps m_share, because
            // currentShare returns m_share while the chart is hidden.
            m_share = currentShare();
            applyLayout();
        });
}

qint32 ChartPane::currentShare() const
{
    const QList<int> parts = sizes();
    if (m_chart->isHidden() || parts.size() != 2 || parts[0] + parts[1] <= 0)
        return m_share;
    // The share is in thousandths of the whole: sizes 600 and 400 give 1000*400/1000 = 400.
    // Clamping to 1..999 means neither pane is ever given all the space.
    return qBound(1, qRound(1000.0 * parts[1] / (parts[0] + parts[1])), 999);
}

void ChartPane::applyLayout()
{
    setOrientation(m_below->isChecked() ? Qt::Vertical : Qt::Horizontal);
    m_chart->setVisible(m_shown->isChecked());
    // Placing the chart below or beside the grid has no effect while the chart is hidden.
    m_below->setEnabled(m_shown->isChecked());
    // Sizes count as weights until the splitter has a size of its own.
    setSizes({1000 - m_share, m_share});
}

ChartLayout ChartPane::layout() const
{
    ChartLayout now;
    now.shown = m_shown->isChecked();
    now.below = m_below->isChecked();
    now.share = currentShare();
    return now;
}

void ChartPane::saveLayout() const
{
    SaveChartLayout(layout());
}

void ChartPane::bind(Tdm &store)
{
    m_store = &store;
    Selection *selection = store.selection();
    connect(selection, &Selection::kindChanged, this, &ChartPane::showKind);
    // Another country or currency is another history: all of its days show.
    const auto anotherHistory = [this] {
        m_chart->resetZoom();
        updateTitle();
    };
    connect(selection, &Selection::countryChanged, this, anotherHistory);
    connect(selection, &Selection::currencyChanged, this, anotherHistory);
    // Draws the kind that is selected now, because the connection only covers changes from here
    // on.
    showKind(selection->kind());
}

void ChartPane::showKind(StoreChange::Table kind)
{
    const std::optional<HistoryColumns> columns = columnsOf(kind);
    // m_store is used only when the kind has columns, so bind must have run before this is called.
    m_chart->showList(columns ? m_store->selection()->query(kind) : nullptr, columns.value_or(HistoryColumns()));
    updateTitle();
}

void ChartPane::updateTitle()
{
    if (!m_store || !m_localizer)
        return;
    Selection *selection = m_store->selection();
    const KindDescriptor *descriptor = descriptorOf(selection->kind());
    QString title = descriptor ? m_localizer->GetValueEx(QLatin1String(descriptor->radioKey), true) : QString();
    if (selection->kind() == StoreChange::Table::ExchangeRates) {
        const Query &countries = *m_store->myqryCountry;
        // The currency is matched by its number as text in NumericCode, and the country by ID;
        // currency 5, for example, looks for the NumericCode "5". Unless both codes are found, the
        // title is the kind's name alone.
        const QString to = letterCode(countries, QStringLiteral("NumericCode"), QString::number(selection->currency()));
        const QString from = letterCode(countries, QStringLiteral("ID"), selection->countryId());
        if (!to.isEmpty() && !from.isEmpty())
            title += QStringLiteral(", %1/%2").arg(to, from);
    }
    m_chart->setTitle(title);
}

void ChartPane::localize(TQZDLocalizer &localizer)
{
    m_localizer = &localizer;
    const auto text = [&](const char *key) { return localizer.GetValueEx(QLatin1String(key), true); };
    m_viewMenu->setTitle(text("Chart.View"));
    m_shown->setText(text("Chart.Show"));
    m_below->setText(text("Chart.Below"));
    m_chart->setTexts({text("Chart.ShowAll"), text("Chart.SavePng"), text("Chart.SaveSvg"), text("Chart.Empty")});
    // Sets the title again now that the localizer is known.
    updateTitle();
}
