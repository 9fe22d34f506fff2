#include "ui/KindGrids.h"

#include "store/CurrentRowLink.h"
#include "ui/GridModel.h"
#include "ui/GridSortModel.h"
#include "ui/GridView.h"
#include "store/Query.h"
#include "store/Selection.h"

#include <QAction>
#include <QHeaderView>
#include <QJsonObject>
#include <QScopedValueRollback>
#include <QStyle>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Widths a column takes when the user has set none: its caption and texts, within bounds.
constexpr int WidestColumn = 250;
constexpr int SampledRows = 50;

GridView *tableView(QWidget *level, const char *name, bool readOnly)
{
    auto *view = new GridView(level);
    view->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(level);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // Columns keep the widths they are given; the last one takes the room that is left.
    QHeaderView *header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setTextElideMode(Qt::ElideRight);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    view->setTextElideMode(Qt::ElideRight);
    // Flags are drawn at the small icon size; the rows are at least that high.
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    view->setIconSize(QSize(icon, icon));
    view->verticalHeader()->setDefaultSectionSize(qMax(icon + 2, view->fontMetrics().height() + 6));
    view->verticalHeader()->hide();
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab leaves the grid for the next control; the arrows move between rows.
    view->setTabKeyNavigation(false);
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
    connect(this, &QStackedWidget::currentChanged, this, [this](int index) {
        for (const Entry &each : std::as_const(m_entries))
            if (each.level == widget(index) && m_unsized.contains(each.kind))
                applyColumns(each);
    });
    for (const KindDescriptor &kind : KindDescriptor::all()) {
        auto *level = new QWidget(this);
        level->setObjectName(QLatin1String(kind.level));
        addWidget(level);
        GridView *view = tableView(level, kind.view, !kind.editableInPlace);
        auto *radio = radios->findChild<QRadioButton *>(QLatin1String(kind.radio));
        m_entries << Entry{&kind, kind.kind, radio, level, view};
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                emit kindChosen();
        });

        auto *menu = commands->findChild<QMenu *>(QLatin1String(kind.contextMenu));
        const auto command = [commands](const KindDescriptor::Command &each) {
            return commands->findChild<QAction *>(QLatin1String(each.name));
        };
        auto *edit = command(kind.commands[1]);
        view->setCommands(command(kind.commands[0]), edit, command(kind.commands[2]));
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
        auto *sorted = new GridSortModel(model, each.view);
        each.view->setModel(sorted);
        // A column's width from its caption and the texts of its first rows (Qt reads a
        // thousand by default: most of the window's start with a long list).
        each.view->verticalHeader()->setResizeContentsPrecision(SampledRows);
        new CurrentRowLink(model, each.view->selectionModel(), model);
        // A view submits its model whenever its current row moves; for a row just
        // inserted in place that would post it empty at once. The query posts a pending
        // change itself when its current row moves, and the editor submits on closing.
        QObject::disconnect(each.view->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), sorted,
                            SLOT(submit()));
        const Entry *kind = &each;
        connect(model, &QAbstractItemModel::modelReset, this, [this, kind] { applyColumns(*kind); });
        // A click on a column's header sorts the view by it, a second click the other way round.
        QHeaderView *header = each.view->horizontalHeader();
        connect(header, &QHeaderView::sectionClicked, sorted, [header, sorted](int column) {
            const Qt::SortOrder order = sorted->sortColumn() == column && sorted->sortOrder() == Qt::AscendingOrder
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder;
            header->setSortIndicatorShown(true);
            header->setSortIndicator(column, order);
            sorted->sort(column, order);
        });
        connect(header, &QHeaderView::sectionResized, this, [this, kind, query, header](int logical, int, int size) {
            // The last column takes the view's spare room: its width is the view's, not the user's.
            if (!m_applyingColumns && logical < query->FieldCount() && logical != lastShownColumn(*header))
                m_widths[QLatin1String(kind->descriptor->view)][query->fieldDef(logical).name] = size;
        });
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
        if (auto *sorted = qobject_cast<GridSortModel *>(each.view->model()))
            sorted->records()->setEditable(on);
        applyColumns(each);
    }
}

int KindGrids::lastShownColumn(const QHeaderView &header)
{
    for (int visual = header.count() - 1; visual >= 0; --visual)
        if (!header.isSectionHidden(header.logicalIndex(visual)))
            return header.logicalIndex(visual);
    return -1;
}

void KindGrids::applyColumns(const Entry &entry)
{
    if (!m_selection)
        return;
    const QScopedValueRollback applying(m_applyingColumns, true);
    Query *query = m_selection->query(entry.kind);
    // The identifier column of the list edited in place shows in developer mode only.
    QHeaderView *header = entry.view->horizontalHeader();
    for (int section = 0; section < header->count(); ++section)
        header->setSectionHidden(section, true);
    const QHash<QString, int> widths = m_widths.value(QLatin1String(entry.descriptor->view));
    // Texts are measured for the list on screen only, the others when they are shown:
    // measuring a list lays out its texts, and the country list's national names in
    // many scripts load a font for each (a hundred milliseconds of the window's start).
    const bool shown = entry.level == currentWidget();
    const qsizetype shownColumns = entry.descriptor->columns.size();
    int position = 0;
    for (const char *name : entry.descriptor->columns) {
        const int logical = query->fieldIndex(QLatin1String(name));
        if (logical < 0 || logical >= header->count())
            continue;
        header->moveSection(header->visualIndex(logical), position++);
        const bool idColumn = entry.descriptor->editableInPlace && qstrcmp(name, "ID") == 0;
        header->setSectionHidden(logical, idColumn && !m_devMode);
        // A picture column (the flag) is as wide as its picture; the others as the user left
        // them, else as their caption and texts need.
        if (query->fieldDef(logical).kind == FieldDef::Kind::Blob) {
            const int margin = entry.view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, entry.view) + 1;
            header->setSectionResizeMode(logical, QHeaderView::Fixed);
            header->resizeSection(logical, entry.view->iconSize().width() + 2 * margin);
        } else if (widths.contains(QLatin1String(name)) && position < shownColumns) {
            header->resizeSection(logical, widths.value(QLatin1String(name)));
        } else if (shown) {
            header->resizeSection(logical, qMin(WidestColumn, qMax(header->sectionSizeHint(logical),
                                                                    entry.view->sizeHintForColumn(logical))));
        } else {
            header->resizeSection(logical, header->sectionSizeHint(logical));
        }
    }
    if (shown)
        m_unsized.remove(entry.kind);
    else
        m_unsized.insert(entry.kind);
}

QJsonObject KindGrids::columnWidths() const
{
    QJsonObject views;
    for (auto view = m_widths.cbegin(); view != m_widths.cend(); ++view) {
        QJsonObject fields;
        for (auto field = view->cbegin(); field != view->cend(); ++field)
            fields.insert(field.key(), field.value());
        views.insert(view.key(), fields);
    }
    return views;
}

void KindGrids::setColumnWidths(const QJsonObject &widths)
{
    for (auto view = widths.constBegin(); view != widths.constEnd(); ++view) {
        const QJsonObject fields = view->toObject();
        for (auto field = fields.constBegin(); field != fields.constEnd(); ++field)
            if (field->toInt() > 0)
                m_widths[view.key()][field.key()] = field->toInt();
    }
    for (const Entry &each : std::as_const(m_entries))
        applyColumns(each);
}
