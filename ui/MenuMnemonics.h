#pragma once

#include <QList>

class QMenu;
class QMenuBar;

// Gives every caption of the menus an Alt+letter of its own, after each language switch,
// so that the language files keep plain texts: within one menu (and across the menu bars
// of one window) no two items share a letter. An item takes the first letter of one of
// its words that is free, else any free letter or digit of its caption, else none.
namespace MenuMnemonics {

// The captions of the bars' menus (together, as one set of Alt keys) and, menu by menu,
// of their items and submenus.
void assign(const QList<QMenuBar *> &bars);
// The menu's items and submenus, and theirs.
void assign(QMenu *menu);
// A caption without its mnemonic marker ("&&" stays a "&").
QString plain(const QString &caption);

} // namespace MenuMnemonics
