// The menu bar, its commands and the per-kind context menus (from the kind table). A command is one QAction
// shared by the menu bar and its kind's context menu, so both run the same handler.
#include "ui/KindTable.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWidgetAction>

namespace {

// The object name is what LocalizeForms and the handler table use to find the action. The tooltip
// starts as the untranslated caption.
QAction *command(QObject *owner, const char *name, const QString &caption)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(caption);
    return action;
}

// The menu's own action gets the name with "Action" added. That keeps it apart from the menu when
// objects are looked up by name.
QMenu *submenu(QWidget *owner, const char *name, const QString &caption)
{
    auto *menu = new QMenu(caption, owner);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Action"));
    menu->menuAction()->setToolTip(caption);
    return menu;
}

// A selector inside a menu: its caption and a combo box 100 wide.
QComboBox *menuSelector(QMenu *menu, const char *name, const QString &caption, QLabel *&captionLabel)
{
    // The holder has no parent of its own. The QWidgetAction below takes it as its default widget.
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(6, 2, 6, 2);
    // The caption label is handed back through captionLabel, so LocalizeForms can translate it
    // later (cxBarEditItem1Caption, cxBarEditItem2Caption).
    captionLabel = new QLabel(caption, holder);
    captionLabel->setObjectName(QLatin1String(name) + QStringLiteral("Caption"));
    auto *combo = new QComboBox(holder);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(100);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(captionLabel);
    layout->addWidget(combo, 1);
    auto *action = new QWidgetAction(menu);
    action->setObjectName(QLatin1String(name) + QStringLiteral("Action"));
    action->setDefaultWidget(holder);
    menu->addAction(action);
    return combo;
}

} // namespace

// Builds the whole menu bar with untranslated captions first. LocalizeForms replaces them on each
// language change, and every command runs its handler through guarded.
void TMainFrm::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
    // A non-native bar stays drawn inside the window, where the help bar can sit in its corner.
    bar->setNativeMenuBar(false);
    dxBarManager1Bar1 = bar;

    dxBarSubItem11 = submenu(this, "dxBarSubItem11", QStringLiteral("Файл"));
    cxBarEditItem1 = menuSelector(dxBarSubItem11, "cxBarEditItem1", QStringLiteral("Язык"), cxBarEditItem1Caption);
    cxBarEditItem2 = menuSelector(dxBarSubItem11, "cxBarEditItem2", QStringLiteral("Скин"), cxBarEditItem2Caption);
    cxBarEditItem1->setToolTip(QStringLiteral("Язык"));
    cxBarEditItem2->setToolTip(QStringLiteral("Скин"));
    addStoreCommand(dxBarSubItem11);
    dxBarSubItem11->addSeparator();
    dxBarButton4 = command(this, "dxBarButton4", QStringLiteral("Выход"));
    dxBarSubItem11->addAction(dxBarButton4);
    bar->addMenu(dxBarSubItem11);

    dxBarSubItem4 = submenu(this, "dxBarSubItem4", QStringLiteral("Редактировать"));
    // Each kind's submenu holds its add, edit and delete commands; its context menu
    // shares them.
    for (const KindDescriptor &kind : KindDescriptor::all()) {
        QMenu *menu = submenu(this, kind.menu, QString::fromUtf8(kind.menuCaption));
        // The same action objects go into both the submenu and the context menu, so a caption or
        // enabled state set once shows in both.
        QList<QAction *> commands;
        for (const KindDescriptor::Command &each : kind.commands)
            commands << command(this, each.name, QString::fromUtf8(each.caption));
        menu->addActions(commands);
        dxBarSubItem4->addMenu(menu);
        auto *context = new QMenu(this);
        context->setObjectName(QLatin1String(kind.contextMenu));
        context->addActions(commands);
        // Copied out of the loop variable so that each lambda captures its own kind and edit
        // member by value.
        const Kind code = kind.kind;
        const auto edit = kind.edit;
        // This needs every kind to list at least three commands. The first runs the kind's edit
        // member with false, the second with true, and the third deletes the record.
        connect(commands[0], &QAction::triggered, this, [this, code, edit] { guarded([=] { (this->*edit)(code, false); }); });
        connect(commands[1], &QAction::triggered, this, [this, code, edit] { guarded([=] { (this->*edit)(code, true); }); });
        connect(commands[2], &QAction::triggered, this, [this, code] { guarded([=] { deleteRecord(code); }); });
    }
    bar->addMenu(dxBarSubItem4);

    dxBarSubItem13 = submenu(this, "dxBarSubItem13", QStringLiteral("Обновить"));
    dxBarButton1 = command(this, "dxBarButton1", QStringLiteral("Курс валюты из ЦБ РФ"));
    // Its caption is English here. LocalizeForms sets it from String.Exchange_rate_ECB.
    dxBarButton33 = command(this, "dxBarButton33", QStringLiteral("Exchange rates from the European Central Bank"));
    dxBarSubItem13->addActions({dxBarButton1, dxBarButton33});
    bar->addMenu(dxBarSubItem13);

    // Engineering: developer mode only; its captions are never translated.
    dxBarSubItem1 = submenu(this, "dxBarSubItem1", QStringLiteral("Engineering"));
    // The engineering captions are set only here. LocalizeForms never touches them.
    dxBarSubItem14 = submenu(this, "dxBarSubItem14", QStringLiteral("Test Server Function"));
    dxBarButton31 = command(this, "dxBarButton31", QStringLiteral("GetExchangeRate"));
    dxBarButton32 = command(this, "dxBarButton32", QStringLiteral("GetExchangeRate2"));
    dxBarSubItem14->addActions({dxBarButton31, dxBarButton32});
    dxBarButton19 = command(this, "dxBarButton19", QStringLiteral("Save"));
    dxBarButton20 = command(this, "dxBarButton20", QStringLiteral("LOad"));
    dxBarSubItem2 = submenu(this, "dxBarSubItem2", QStringLiteral("WorkWithDB"));
    dxBarButton2 = command(this, "dxBarButton2", QStringLiteral("ReloadCountry"));
    dxBarSubItem2->addAction(dxBarButton2);
    dxBarSubItem3 = submenu(this, "dxBarSubItem3", QStringLiteral("Interface"));
    dxBarButton3 = command(this, "dxBarButton3", QStringLiteral("ReloadCountry to ImageCombobox"));
    dxBarSubItem3->addAction(dxBarButton3);
    dxBarButton21 = command(this, "dxBarButton21", QStringLiteral("ExecSQL"));
    dxBarSubItem1->addMenu(dxBarSubItem14);
    dxBarSubItem1->addActions({dxBarButton19, dxBarButton20});
    dxBarSubItem1->addMenu(dxBarSubItem2);
    dxBarSubItem1->addMenu(dxBarSubItem3);
    dxBarSubItem1->addAction(dxBarButton21);
    bar->addMenu(dxBarSubItem1);

    // This sits directly on the bar, not in a menu. ShowDev shows it only in developer mode, and
    // Ctrl+D reaches it through the window's actions.
    dxBarButton28 = command(this, "dxBarButton28", QStringLiteral("Generate Country.xml"));
    dxBarButton28->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    bar->addAction(dxBarButton28);

    // Help sits at the right end of the bar.
    auto *helpBar = new QMenuBar(bar);
    helpBar->setObjectName(QStringLiteral("dxBarSubItem12Bar"));
    helpBar->setNativeMenuBar(false);
    // Help lives in a separate small bar set as the top-right corner widget. assignMnemonics
    // therefore covers both bars.
    dxBarSubItem12 = submenu(this, "dxBarSubItem12", QStringLiteral("Справка"));
    dxBarButton5 = command(this, "dxBarButton5", QStringLiteral("Содержание"));
    // F1 also works with no menu open, because this action is added to the window below.
    dxBarButton5->setShortcut(QKeySequence(Qt::Key_F1));
    dxBarButton15 = command(this, "dxBarButton15", QStringLiteral("Страница в интернете"));
    dxBarButton29 = command(this, "dxBarButton29", QStringLiteral("Написать письмо"));
    dxBarButton30 = command(this, "dxBarButton30", QStringLiteral("О программе"));
    dxBarSubItem12->addActions({dxBarButton5, dxBarButton15, dxBarButton29});
    dxBarSubItem12->addSeparator();
    dxBarSubItem12->addAction(dxBarButton30);
    helpBar->addMenu(dxBarSubItem12);
    bar->setCornerWidget(helpBar, Qt::TopRightCorner);

    // Shortcuts work while the window has the focus, menus open or not.
    addActions({dxBarButton28, dxBarButton5});

    // Each entry ties one action to its click handler.
    const QList<std::pair<QAction *, void (TMainFrm::*)()>> handlers = {
        {dxBarButton1, &TMainFrm::dxBarButton1Click},   {dxBarButton2, &TMainFrm::dxBarButton2Click},
        {dxBarButton3, &TMainFrm::dxBarButton3Click},   {dxBarButton4, &TMainFrm::dxBarButton4Click},
        {dxBarButton5, &TMainFrm::dxBarButton5Click},   {dxBarButton15, &TMainFrm::dxBarButton15Click},
        {dxBarButton19, &TMainFrm::dxBarButton19Click}, {dxBarButton21, &TMainFrm::dxBarButton21Click},
        {dxBarButton28, &TMainFrm::dxBarButton28Click}, {dxBarButton29, &TMainFrm::dxBarButton29Click},
        {dxBarButton30, &TMainFrm::dxBarButton30Click}, {dxBarButton31, &TMainFrm::dxBarButton31Click},
        {dxBarButton32, &TMainFrm::dxBarButton32Click}, {dxBarButton33, &TMainFrm::dxBarButton33Click},
    };
    for (const auto &[action, handler] : handlers) {
        // The member pointer is copied so that the lambda captures it by value rather than the
        // structured binding.
        const auto run = handler;
        connect(action, &QAction::triggered, this, [this, run] { guarded([this, run] { (this->*run)(); }); });
    }
}
