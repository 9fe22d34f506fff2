// The grid: six levels, one table view per data kind, each over a shared query of the
// data module. Only the active kind's level is shown.
#include "MainWindow.h"

#include "KindTable.h"
#include "Selection.h"

#include "CurrentRowLink.h"
#include "GridModel.h"
#include "LookupComboBox.h"

#include "MessageBox.h"
#include "Query.h"
#include "Tdm.h"

#include <QAction>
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
    for (const KindDescriptor &kind : KindDescriptor::all()) {
        auto *level = new QWidget(cxGrid1);
        level->setObjectName(QLatin1String(kind.level));
        cxGrid1->addWidget(level);
        QTableView *view = tableView(level, kind.view, !kind.editableInPlace);
        m_kinds << KindInfo{&kind, kind.kind, kind.table, findChild<QRadioButton *>(QLatin1String(kind.radio)), level, view};

        auto *menu = findChild<QMenu *>(QLatin1String(kind.contextMenu));
        auto *edit = findChild<QAction *>(QLatin1String(kind.commands[1].name));
        connect(view, &QWidget::customContextMenuRequested, menu,
                [menu, view](const QPoint &at) { menu->popup(view->viewport()->mapToGlobal(at)); });
        // In-place editing (the country list in developer mode) takes the double-click itself.
        const bool inPlace = kind.editableInPlace;
        connect(view, &QAbstractItemView::doubleClicked, edit, [this, edit, inPlace] {
            if (!(inPlace && m_isDevMode))
                edit->trigger();
        });
    }
    cxGrid1DBTableView1 = kindInfo(Countries).view;
    cxGrid1DBTableView2 = kindInfo(ExchangeRates).view;
    cxGrid1DBTableView4 = kindInfo(RefinancingRate).view;
    cxGrid1DBTableView1->installEventFilter(this);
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
    return m_dm ? m_dm->selection()->query(kindInfo(kind).table) : nullptr;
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
        const KindInfo *kind = &info;
        connect(model, &QAbstractItemModel::modelReset, this, [this, kind] { applyColumns(*kind); });
        connect(model, &QueryTableModel::failed, this,
                [this](const QString &message) { MessageBox::critical(this, windowTitle(), message); });
        applyColumns(info);
        if (info.descriptor->panel) {
            // The focused-record change of the views with a record panel.
            const Kind code = info.kind;
            connect(query, &Query::currentRowChanged, this, [this, code] { guarded([this, code] { refreshPanelOf(code); }); });
        }
    }
}

void TMainFrm::applyColumns(const KindInfo &kind)
{
    Query *query = kindQuery(kind.kind);
    if (!query)
        return;
    // The identifier column of the list edited in place shows in developer mode only.
    QHeaderView *header = kind.view->horizontalHeader();
    for (int section = 0; section < header->count(); ++section)
        header->setSectionHidden(section, true);
    int position = 0;
    for (const char *name : kind.descriptor->columns) {
        const int logical = query->fieldIndex(QLatin1String(name));
        if (logical < 0 || logical >= header->count())
            continue;
        header->moveSection(header->visualIndex(logical), position++);
        const bool idColumn = kind.descriptor->editableInPlace && qstrcmp(name, "ID") == 0;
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
    applyColumns(kindInfo(Countries));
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
