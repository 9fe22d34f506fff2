/*
 * Stripping each caption of its marker and marking one free letter gives each menu its Alt keys
 * anew. Literal ampersands are doubled, so only the chosen letter is marked. The top-level
 * captions of all given bars share one set of taken letters; each submenu then starts its own set,
 * recursively down the tree.
 */
#include "ui/MenuMnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <functional>

namespace {

// The position in the caption of the letter to mark, or -1: word starts first.
int chooseLetter(const QString &caption, QSet<QChar> &taken)
{
    // Letters are kept lowercased in taken, so "F" and "f" count as the same key.
    const auto free = [&](int i) {
        const QChar c = caption.at(i);
        return c.isLetterOrNumber() && !taken.contains(c.toLower());
    };
    // First pass takes word starts only: for "Open File" with "o" taken, index 5 ("F") is chosen.
    for (int i = 0; i < caption.size(); ++i)
        if ((i == 0 || !caption.at(i - 1).isLetterOrNumber()) && free(i))
            return i;
    for (int i = 0; i < caption.size(); ++i)
        if (free(i))
            return i;
    return -1;
}

// Marks one letter of each caption in turn; `set` writes an action's new caption.
void assignAll(const QList<QAction *> &actions, const std::function<void(QAction *, const QString &)> &set)
{
    QSet<QChar> taken;
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        const QString caption = MenuMnemonics::plain(action->text());
        if (caption.isEmpty())
            continue;
        const int letter = chooseLetter(caption, taken);
        QString marked = caption;
        // Literal ampersands are doubled first, so "Save & Exit" becomes "Save && Exit" and shows
        // one "&".
        marked.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (letter >= 0) {
            taken.insert(caption.at(letter).toLower());
            // Each "&" before the letter became two.
            marked.insert(letter + int(caption.left(letter).count(QLatin1Char('&'))), QLatin1Char('&'));
        }
        set(action, marked);
    }
}

void setText(QAction *action, const QString &text)
{
    // An item with a submenu shows its menu's title, so the title is what gets written.
    if (QMenu *menu = action->menu())
        menu->setTitle(text);
    else
        action->setText(text);
}

} // namespace

namespace MenuMnemonics {

// "&File" gives "File" and "A&&B" gives "A&B"; a "&" at the very end is kept as it is.
QString plain(const QString &caption)
{
    QString result;
    result.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        result += caption.at(i);
    }
    return result;
}

void assign(const QList<QMenuBar *> &bars)
{
    QList<QAction *> menus;
    for (QMenuBar *bar : bars)
        menus << bar->actions();
    // Top-level captions of all bars are marked as one set, then each submenu with its own set.
    assignAll(menus, setText);
    for (QAction *action : std::as_const(menus))
        if (action->menu())
            assign(action->menu());
}

void assign(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    assignAll(actions, setText);
    for (QAction *action : actions)
        if (action->menu())
            assign(action->menu());
}

} // namespace MenuMnemonics
