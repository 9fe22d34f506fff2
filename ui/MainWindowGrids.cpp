// The grid: six levels, one table view per data kind, each over a shared query of the
// data module. Only the active kind's level is shown.
#include "MainWindow.h"

#include "CurrentRowLink.h"
#include "GridModel.h"
#include "LookupComboBox.h"

#include "MessageBox.h"
#include "Query.h"
#include "Tdm.h"

#include <QAction>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QTableView *tableView(QWidget *level, const char *name, bool readOnly)
{
    auto *view = new QTableView(level);
    view->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(level);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->hide();
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Editing in place is off at creation; only the country list takes it (developer mode).
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (readOnly) {
        // cxStyle1 for the focused row while the grid has no focus.
        QPalette palette = view->palette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight, TMainFrm::cxStyle1Background());
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, TMainFrm::cxStyle1Text());
        view->setPalette(palette);
    }
    return view;
}

} // namespace

void TMainFrm::createGrids()
{
    const auto level = [this](const char *name) {
        auto *page = new QWidget(cxGrid1);
        page->setObjectName(QLatin1String(name));
        cxGrid1->addWidget(page);
        return page;
    };
    cxGrid1Level1 = level("cxGrid1Level1");
    cxGrid1Level2 = level("cxGrid1Level2");
    cxGrid1Level3 = level("cxGrid1Level3");
    cxGrid1Level4 = level("cxGrid1Level4");
    cxGrid1Level5 = level("cxGrid1Level5");
    cxGrid1Level6 = level("cxGrid1Level6");
    cxGrid1DBTableView1 = tableView(cxGrid1Level1, "cxGrid1DBTableView1", false);
    cxGrid1DBTableView2 = tableView(cxGrid1Level2, "cxGrid1DBTableView2", true);
    cxGrid1DBTableView3 = tableView(cxGrid1Level3, "cxGrid1DBTableView3", true);
    cxGrid1DBTableView4 = tableView(cxGrid1Level4, "cxGrid1DBTableView4", true);
    cxGrid1DBTableView5 = tableView(cxGrid1Level5, "cxGrid1DBTableView5", true);
    cxGrid1DBTableView6 = tableView(cxGrid1Level6, "cxGrid1DBTableView6", true);
    cxGrid1DBTableView1->installEventFilter(this);

    m_kinds = {
        {ExchangeRates, StoreChange::Table::ExchangeRates, cxRadioButton1, cxGrid1Level2, cxGrid1DBTableView2,
         &TMainFrm::ExchangeRateRecordChange},
        {RefinancingRate, StoreChange::Table::RefinancingRate, cxRadioButton3, cxGrid1Level4, cxGrid1DBTableView4,
         &TMainFrm::FederalFundsRateRecordChange},
        {MinimumWage, StoreChange::Table::MinimumWage, cxRadioButton2, cxGrid1Level3, cxGrid1DBTableView3,
         &TMainFrm::MinimumWageRecordChange},
        {InflationIndex, StoreChange::Table::InflationIndex, cxRadioButton4, cxGrid1Level5, cxGrid1DBTableView5,
         &TMainFrm::InflationIndexRecordChange},
        {VAT, StoreChange::Table::VAT, cxRadioButton5, cxGrid1Level6, cxGrid1DBTableView6, &TMainFrm::VATIndexRecordChange},
        {Countries, StoreChange::Table::Countries, cxRadioButton6, cxGrid1Level1, cxGrid1DBTableView1, nullptr},
    };

    const QList<std::pair<QTableView *, std::pair<QMenu *, QAction *>>> commands = {
        {cxGrid1DBTableView1, {pmCountry, dxBarButton17}},     {cxGrid1DBTableView2, {pmExchangeRate, dxBarButton7}},
        {cxGrid1DBTableView3, {pmMinimumWage, dxBarButton10}}, {cxGrid1DBTableView4, {pmFFR, dxBarButton13}},
        {cxGrid1DBTableView5, {pmInflationIndex, dxBarButton23}}, {cxGrid1DBTableView6, {pmVAT, dxBarButton26}},
    };
    for (const auto &[view, menuAndEdit] : commands) {
        QMenu *menu = menuAndEdit.first;
        QAction *edit = menuAndEdit.second;
        QTableView *target = view;
        connect(view, &QWidget::customContextMenuRequested, menu,
                [menu, target](const QPoint &at) { menu->popup(target->viewport()->mapToGlobal(at)); });
        // In-place editing of the country list (developer mode) takes the double-click itself.
        connect(view, &QAbstractItemView::doubleClicked, edit, [this, edit, target] {
            if (!(target == cxGrid1DBTableView1 && m_isDevMode))
                edit->trigger();
        });
    }
}

const TMainFrm::KindInfo &TMainFrm::kindInfo(Kind kind) const
{
    for (const KindInfo &info : m_kinds)
        if (info.kind == kind)
            return info;
    return m_kinds.front();
}

Query *TMainFrm::kindQuery(Kind kind) const
{
    if (!m_dm)
        return nullptr;
    switch (kind) {
    case ExchangeRates: return m_dm->mqryExchangeRate;
    case RefinancingRate: return m_dm->mqryFederalFundsRate;
    case MinimumWage: return m_dm->mqryMinimumWage;
    case InflationIndex: return m_dm->mqryInflationIndex;
    case VAT: return m_dm->mqryVAT;
    case Countries: return m_dm->myqryCountry;
    }
    return nullptr;
}

void TMainFrm::bindGrids()
{
    cxLookupComboBox1->setList(new QueryTableModel(m_dm->mqryCountryEx, cxLookupComboBox1), QStringLiteral("NumericCode"),
                               QStringLiteral("Currency_International"),
                               {{QStringLiteral("Currency_International"), 100}, {QStringLiteral("LetterCode"), 69}});
    for (const KindInfo &info : m_kinds) {
        Query *query = kindQuery(info.kind);
        auto *model = new GridModel(query, info.view);
        info.view->setModel(model);
        new CurrentRowLink(model, info.view->selectionModel(), model);
        // A view submits its model whenever its current row moves; for a row just
        // inserted in place that would post it empty at once. The query posts a pending
        // change itself when its current row moves, and the editor submits on closing.
        QObject::disconnect(info.view->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), model,
                            SLOT(submit()));
        QTableView *view = info.view;
        connect(model, &QAbstractItemModel::modelReset, this, [this, view] { applyColumns(view); });
        connect(model, &QueryTableModel::failed, this,
                [this](const QString &message) { MessageBox::critical(this, windowTitle(), message); });
        applyColumns(view);
        if (info.refresh) {
            const auto refresh = info.refresh;
            // The focused-record change of views 2 to 6.
            connect(query, &Query::currentRowChanged, this, [this, refresh] { guarded([this, refresh] { (this->*refresh)(); }); });
        }
    }
}

void TMainFrm::applyColumns(QTableView *view)
{
    // Visible columns of each view, in their order; the query's other fields are
    // hidden columns. The identifier column of the country list shows in developer mode.
    static const QHash<QString, QStringList> visible = {
        {QStringLiteral("cxGrid1DBTableView1"),
         {QStringLiteral("ID"), QStringLiteral("FlagIcon"), QStringLiteral("CountryName_National"),
          QStringLiteral("CountryName_International"), QStringLiteral("Currency_International"),
          QStringLiteral("Currency_National")}},
        {QStringLiteral("cxGrid1DBTableView2"), {QStringLiteral("DayDate"), QStringLiteral("FromNumberUnits")}},
        {QStringLiteral("cxGrid1DBTableView3"),
         {QStringLiteral("DayDate"), QStringLiteral("mValue"), QStringLiteral("mValueInDay")}},
        {QStringLiteral("cxGrid1DBTableView4"), {QStringLiteral("DayDate"), QStringLiteral("mvalue")}},
        {QStringLiteral("cxGrid1DBTableView5"), {QStringLiteral("DayDate"), QStringLiteral("mvalue")}},
        {QStringLiteral("cxGrid1DBTableView6"), {QStringLiteral("mvalue"), QStringLiteral("Description")}},
    };
    Query *query = nullptr;
    for (const KindInfo &info : m_kinds)
        if (info.view == view)
            query = kindQuery(info.kind);
    if (!query)
        return;
    QHeaderView *header = view->horizontalHeader();
    const QStringList columns = visible.value(view->objectName());
    for (int section = 0; section < header->count(); ++section)
        header->setSectionHidden(section, true);
    int position = 0;
    for (const QString &name : columns) {
        const int logical = query->fieldIndex(name);
        if (logical < 0 || logical >= header->count())
            continue;
        header->moveSection(header->visualIndex(logical), position++);
        const bool idColumn = view == cxGrid1DBTableView1 && name == QLatin1String("ID");
        header->setSectionHidden(logical, idColumn && !m_isDevMode);
    }
}

void TMainFrm::applyDevMode()
{
    cxGrid1DBTableView1->setEditTriggers(m_isDevMode ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                           | QAbstractItemView::AnyKeyPressed
                                                     : QAbstractItemView::NoEditTriggers);
    if (auto *model = qobject_cast<QueryTableModel *>(cxGrid1DBTableView1->model()))
        model->setEditable(m_isDevMode);
    applyColumns(cxGrid1DBTableView1);
}

bool TMainFrm::eventFilter(QObject *watched, QEvent *event)
{
    // In developer mode the country list takes new rows (Insert) and drops the focused
    // one (Ctrl+Delete, after a question) in place.
    if (watched == cxGrid1DBTableView1 && event->type() == QEvent::KeyPress && m_isDevMode && m_dm) {
        const auto *key = static_cast<QKeyEvent *>(event);
        Query *countries = m_dm->myqryCountry;
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            guarded([countries] { countries->Insert(); });
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier && countries->RecNo() >= 0) {
            if (MessageBox::question(this, windowTitle(), QStringLiteral("Delete record?")) == QMessageBox::Yes)
                guarded([countries] { countries->Delete(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
