// The window as the keyboard uses it: Alt+letter for every menu and command (assigned
// after each caption pass, so every language has them), F10 for the menu bar, and
// Alt+letter kept away from the selectors, which would take it for typed text.
#include "ui/MainWindow.h"

#include "ui/MenuMnemonics.h"
#include "ui/widgets/LookupComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

void TMainFrm::createKeyboard()
{
    auto *menus = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menus->setObjectName(QStringLiteral("MenuBarShortcut"));
    connect(menus, &QShortcut::activated, this, [this] {
        for (QAction *menu : menuBar()->actions()) {
            if (menu->isVisible() && menu->isEnabled()) {
                menuBar()->setActiveAction(menu);
                return;
            }
        }
    });
    for (QComboBox *selector : {cxImageComboBox1, static_cast<QComboBox *>(cxLookupComboBox1)})
        selector->installEventFilter(this);
    assignMnemonics();
}

void TMainFrm::assignMnemonics()
{
    MenuMnemonics::assign({menuBar(), menuBar()->findChild<QMenuBar *>(QStringLiteral("dxBarSubItem12Bar"))});
}

bool TMainFrm::isAltLetterForSelector(QObject *watched, QEvent *event) const
{
    if (event->type() != QEvent::KeyPress || (watched != cxImageComboBox1 && watched != cxLookupComboBox1))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    return key->modifiers().testFlag(Qt::AltModifier) && !key->text().isEmpty();
}
