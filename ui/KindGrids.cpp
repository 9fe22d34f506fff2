#include "ui/KindGrids.h"

#include "store/CurrentRowLink.h"
#include "ui/GridModel.h"
#include "store/Query.h"
#include "store/Selection.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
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

KindGrids::KindGrids(QWidget *radios, QObject *commands, QWidget *parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("cxGrid1"));
    for (const KindDescriptor &kind : KindDescriptor::all()) {
        auto *level = new QWidget(this);
        level->setObjectName(QLatin1String(kind.level));
        addWidget(level);
        QTableView *view = tableView(level, kind.view, !kind.editableInPlace);
        auto *radio = radios->findChild<QRadioButton *>(QLatin1String(kind.radio));
        m_entries << Entry{&kind, kind.kind, radio, level, view};
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                emit kindChosen();
        });

        auto *menu = commands->findChild<QMenu *>(QLatin1String(kind.contextMenu));
        auto *edit = commands->findChild<QAction *>(QLatin1String(kind.commands[1].name));
        connect(view, &QWidget::customContextMenuRequested, menu,
                [menu, view](const QPoint &at) { menu->popup(view->viewport()->mapToGlobal(at)); });
        // In-place editing (the country list in developer mode) takes the double-click itself.
        const bool inPlace = kind.editableInPlace;
        connect(view, &QAbstractItemView::doubleClicked, edit, [this, edit, inPlace] {
            if (!(inPlace && m_devMode))
                edit->trigger();
        });
    }
}

const KindGrids::Entry &KindGrids::entry(TMainFrm::Kind kind) const
{
    for (const Entry &each : m_entries)
        if (each.kind == kind)
            return each;
    return m_entries.front();
}

TMainFrm::Kind KindGrids::checkedKind() const
{
    for (const Entry &each : m_entries)
        if (each.radio->isChecked())
            return each.kind;
    return m_entries.front().kind;
}

void KindGrids::showKind(TMainFrm::Kind kind)
{
    setCurrentWidget(entry(kind).level);
}

void KindGrids::bind(Selection &selection)
{
    m_selection = &selection;
    for (const Entry &each : m_entries) {
        Query *query = selection.query(each.kind);
        auto *model = new GridModel(query, each.view);
        each.view->setModel(model);
        new CurrentRowLink(model, each.view->selectionModel(), model);
        // A view submits its model whenever its current row moves; for a row just
        // inserted in place that would post it empty at once. The query posts a pending
        // change itself when its current row moves, and the editor submits on closing.
        QObject::disconnect(each.view->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), model,
                            SLOT(submit()));
        const Entry *kind = &each;
        connect(model, &QAbstractItemModel::modelReset, this, [this, kind] { applyColumns(*kind); });
        connect(model, &QueryTableModel::failed, this, &KindGrids::failed);
        applyColumns(each);
        const TMainFrm::Kind code = each.kind;
        connect(query, &Query::currentRowChanged, this, [this, code] { emit focusMoved(code); });
    }
}

void KindGrids::setDevMode(bool on)
{
    m_devMode = on;
    for (const Entry &each : m_entries) {
        if (!each.descriptor->editableInPlace)
            continue;
        each.view->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                            | QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
        if (auto *model = qobject_cast<QueryTableModel *>(each.view->model()))
            model->setEditable(on);
        applyColumns(each);
    }
}

void KindGrids::applyColumns(const Entry &entry)
{
    if (!m_selection)
        return;
    Query *query = m_selection->query(entry.kind);
    // The identifier column of the list edited in place shows in developer mode only.
    QHeaderView *header = entry.view->horizontalHeader();
    for (int section = 0; section < header->count(); ++section)
        header->setSectionHidden(section, true);
    int position = 0;
    for (const char *name : entry.descriptor->columns) {
        const int logical = query->fieldIndex(QLatin1String(name));
        if (logical < 0 || logical >= header->count())
            continue;
        header->moveSection(header->visualIndex(logical), position++);
        const bool idColumn = entry.descriptor->editableInPlace && qstrcmp(name, "ID") == 0;
        header->setSectionHidden(logical, idColumn && !m_devMode);
    }
}
