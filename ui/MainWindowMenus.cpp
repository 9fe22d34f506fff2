// The menu bar, its commands and the per-kind context menus. A command is one QAction
// shared by the menu bar and its kind's context menu, so both run the same handler.
#include "MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWidgetAction>

namespace {

QAction *command(QObject *owner, const char *name, const QString &caption)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(caption);
    return action;
}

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
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(6, 2, 6, 2);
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

void TMainFrm::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
    bar->setNativeMenuBar(false);
    dxBarManager1Bar1 = bar;

    dxBarSubItem11 = submenu(this, "dxBarSubItem11", QStringLiteral("Файл"));
    cxBarEditItem1 = menuSelector(dxBarSubItem11, "cxBarEditItem1", QStringLiteral("Язык"), cxBarEditItem1Caption);
    cxBarEditItem2 = menuSelector(dxBarSubItem11, "cxBarEditItem2", QStringLiteral("Скин"), cxBarEditItem2Caption);
    cxBarEditItem1->setToolTip(QStringLiteral("Язык"));
    cxBarEditItem2->setToolTip(QStringLiteral("Скин"));
    dxBarSubItem11->addSeparator();
    dxBarButton4 = command(this, "dxBarButton4", QStringLiteral("Выход"));
    dxBarSubItem11->addAction(dxBarButton4);
    bar->addMenu(dxBarSubItem11);

    dxBarSubItem4 = submenu(this, "dxBarSubItem4", QStringLiteral("Редактировать"));
    // Each kind's submenu holds its add, edit and delete commands.
    struct Family
    {
        QMenu *TMainFrm::*menu;
        const char *name;
        const char *caption;
        QAction *TMainFrm::*add;
        const char *addName;
        const char *addCaption;
        QAction *TMainFrm::*edit;
        const char *editName;
        const char *editCaption;
        QAction *TMainFrm::*remove;
        const char *removeName;
        const char *removeCaption;
    };
    const Family families[] = {
        {&TMainFrm::dxBarSubItem5, "dxBarSubItem5", "Валюта", &TMainFrm::dxBarButton6, "dxBarButton6",
         "Добавить курс валюты", &TMainFrm::dxBarButton7, "dxBarButton7", "Редактировать курс валюты",
         &TMainFrm::dxBarButton8, "dxBarButton8", "Удалить курс валюты"},
        {&TMainFrm::dxBarSubItem6, "dxBarSubItem6", "МРОТ", &TMainFrm::dxBarButton9, "dxBarButton9", "Добавить МРОТ",
         &TMainFrm::dxBarButton10, "dxBarButton10", "Редактировать МРОТ", &TMainFrm::dxBarButton11, "dxBarButton11",
         "Удалить МРОТ"},
        {&TMainFrm::dxBarSubItem7, "dxBarSubItem7", "Ставка рефенансирования", &TMainFrm::dxBarButton12,
         "dxBarButton12", "Добавить ставка", &TMainFrm::dxBarButton13, "dxBarButton13", "Редактировать ставку",
         &TMainFrm::dxBarButton14, "dxBarButton14", "Удалить ставку"},
        {&TMainFrm::dxBarSubItem9, "dxBarSubItem9", "Индекс инфляций", &TMainFrm::dxBarButton22, "dxBarButton22",
         "Добавить индекс", &TMainFrm::dxBarButton23, "dxBarButton23", "Редактировать индекс",
         &TMainFrm::dxBarButton24, "dxBarButton24", "Удалить индекс"},
        {&TMainFrm::dxBarSubItem10, "dxBarSubItem10", "Ставка НДС", &TMainFrm::dxBarButton25, "dxBarButton25",
         "Добавить НДС", &TMainFrm::dxBarButton26, "dxBarButton26", "Редактировать НДС", &TMainFrm::dxBarButton27,
         "dxBarButton27", "Удалить НДС"},
        {&TMainFrm::dxBarSubItem8, "dxBarSubItem8", "Страны/валюта", &TMainFrm::dxBarButton16, "dxBarButton16",
         "Добавить страну/валюту", &TMainFrm::dxBarButton17, "dxBarButton17", "Редактировать страну/валюту",
         &TMainFrm::dxBarButton18, "dxBarButton18", "Удалить страну/валюту"},
    };
    for (const Family &f : families) {
        QMenu *menu = submenu(this, f.name, QString::fromUtf8(f.caption));
        this->*f.add = command(this, f.addName, QString::fromUtf8(f.addCaption));
        this->*f.edit = command(this, f.editName, QString::fromUtf8(f.editCaption));
        this->*f.remove = command(this, f.removeName, QString::fromUtf8(f.removeCaption));
        menu->addActions({this->*f.add, this->*f.edit, this->*f.remove});
        dxBarSubItem4->addMenu(menu);
        this->*f.menu = menu;
    }
    bar->addMenu(dxBarSubItem4);

    dxBarSubItem13 = submenu(this, "dxBarSubItem13", QStringLiteral("Обновить"));
    dxBarButton1 = command(this, "dxBarButton1", QStringLiteral("Курс валюты из ЦБ РФ"));
    dxBarButton33 = command(this, "dxBarButton33", QStringLiteral("Exchange rates from the European Central Bank"));
    dxBarSubItem13->addActions({dxBarButton1, dxBarButton33});
    bar->addMenu(dxBarSubItem13);

    // Engineering: developer mode only; its captions are never translated.
    dxBarSubItem1 = submenu(this, "dxBarSubItem1", QStringLiteral("Engineering"));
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

    dxBarButton28 = command(this, "dxBarButton28", QStringLiteral("Generate Country.xml"));
    dxBarButton28->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    bar->addAction(dxBarButton28);

    // Help sits at the right end of the bar.
    auto *helpBar = new QMenuBar(bar);
    helpBar->setObjectName(QStringLiteral("dxBarSubItem12Bar"));
    helpBar->setNativeMenuBar(false);
    dxBarSubItem12 = submenu(this, "dxBarSubItem12", QStringLiteral("Справка"));
    dxBarButton5 = command(this, "dxBarButton5", QStringLiteral("Содержание"));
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

    const auto contextMenu = [this](const char *name, QList<QAction *> actions) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QLatin1String(name));
        menu->addActions(actions);
        return menu;
    };
    pmCountry = contextMenu("pmCountry", {dxBarButton16, dxBarButton17, dxBarButton18});
    pmExchangeRate = contextMenu("pmExchangeRate", {dxBarButton6, dxBarButton7, dxBarButton8});
    pmMinimumWage = contextMenu("pmMinimumWage", {dxBarButton9, dxBarButton10, dxBarButton11});
    pmFFR = contextMenu("pmFFR", {dxBarButton12, dxBarButton13, dxBarButton14});
    pmInflationIndex = contextMenu("pmInflationIndex", {dxBarButton22, dxBarButton23, dxBarButton24});
    pmVAT = contextMenu("pmVAT", {dxBarButton25, dxBarButton26, dxBarButton27});

    const QList<std::pair<QAction *, void (TMainFrm::*)()>> handlers = {
        {dxBarButton1, &TMainFrm::dxBarButton1Click},   {dxBarButton2, &TMainFrm::dxBarButton2Click},
        {dxBarButton3, &TMainFrm::dxBarButton3Click},   {dxBarButton4, &TMainFrm::dxBarButton4Click},
        {dxBarButton5, &TMainFrm::dxBarButton5Click},   {dxBarButton6, &TMainFrm::dxBarButton6Click},
        {dxBarButton7, &TMainFrm::dxBarButton7Click},   {dxBarButton8, &TMainFrm::dxBarButton8Click},
        {dxBarButton9, &TMainFrm::dxBarButton9Click},   {dxBarButton10, &TMainFrm::dxBarButton10Click},
        {dxBarButton11, &TMainFrm::dxBarButton11Click}, {dxBarButton12, &TMainFrm::dxBarButton12Click},
        {dxBarButton13, &TMainFrm::dxBarButton13Click}, {dxBarButton14, &TMainFrm::dxBarButton14Click},
        {dxBarButton15, &TMainFrm::dxBarButton15Click}, {dxBarButton16, &TMainFrm::dxBarButton16Click},
        {dxBarButton17, &TMainFrm::dxBarButton17Click}, {dxBarButton18, &TMainFrm::dxBarButton18Click},
        {dxBarButton19, &TMainFrm::dxBarButton19Click}, {dxBarButton21, &TMainFrm::dxBarButton21Click},
        {dxBarButton22, &TMainFrm::dxBarButton22Click}, {dxBarButton23, &TMainFrm::dxBarButton23Click},
        {dxBarButton24, &TMainFrm::dxBarButton24Click}, {dxBarButton25, &TMainFrm::dxBarButton25Click},
        {dxBarButton26, &TMainFrm::dxBarButton26Click}, {dxBarButton27, &TMainFrm::dxBarButton27Click},
        {dxBarButton28, &TMainFrm::dxBarButton28Click}, {dxBarButton29, &TMainFrm::dxBarButton29Click},
        {dxBarButton30, &TMainFrm::dxBarButton30Click}, {dxBarButton31, &TMainFrm::dxBarButton31Click},
        {dxBarButton32, &TMainFrm::dxBarButton32Click}, {dxBarButton33, &TMainFrm::dxBarButton33Click},
    };
    for (const auto &[action, handler] : handlers) {
        const auto run = handler;
        connect(action, &QAction::triggered, this, [this, run] { guarded([this, run] { (this->*run)(); }); });
    }
}
