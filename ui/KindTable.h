#pragma once

#include "ui/MainWindow.h"
#include "store/StoreChange.h"

#include <QList>
#include <QString>

#include <optional>

class TQZDLocalizer;

// Everything the window knows of one data kind, in one row: the store's kind (its
// shared query and parameters, store/DataKind), the components that show it, its
// visible columns and their captions, its record panel, its edit dialog and commands
// and their localization keys. A new kind is a row here, a dialog and its texts in
// the language files.
struct KindDescriptor
{
    // A text in the current language: the key's text, then a fixed text, then the
    // small text of a second key in parentheses; each part may be missing.
    struct Caption
    {
        const char *key = nullptr;
        const char *fixed = nullptr;
        const char *smallKey = nullptr;
        QString text(TQZDLocalizer &localizer) const;
    };
    struct FieldCaption
    {
        const char *field;
        Caption caption;
    };
    // The record panel of a dated kind (see RecordPanel).
    struct Panel
    {
        const char *rateField;
        bool exchangeRate;        // rate per nominal unit, and the nominal shown
        const char *firstColumn;  // shown in the first and last record labels
        bool firstColumnIsDate;   // else a general floating-point number
        bool blankBeforeTotal;
    };
    struct Command
    {
        const char *name;         // the action's objectName
        const char *caption;      // before the first caption pass
        const char *key;
    };

    TMainFrm::Kind kind;          // its table, whose value is the stored ActData code
    const char *radio;
    const char *radioCaption;     // before the first caption pass
    const char *radioKey;
    const char *level;
    const char *view;
    bool editableInPlace;         // the country list (developer mode); other views are read-only
    QList<const char *> columns;  // visible, in their order; the query's other fields are hidden
    QList<FieldCaption> gridCaptions;
    QList<FieldCaption> fieldLabels;   // display labels of the shared query's fields
    std::optional<Panel> panel;
    bool quickSearch;             // the quick search by day applies
    // The kind's submenu of the Edit menu and its context menu: add, edit, delete.
    const char *menu;
    const char *menuCaption;
    const char *menuKey;
    bool menuHintFollows;         // the submenu's hint follows its caption
    const char *contextMenu;
    Command commands[3];
    // The add (false) and edit (true) command through the kind's dialog.
    void (TMainFrm::*edit)(TMainFrm::Kind kind, bool edit);

    static const QList<KindDescriptor> &all();
    static const KindDescriptor &of(TMainFrm::Kind kind);
};
