#pragma once

#include <QObject>

class QAction;
class TMainFrm;

// The window's CSV commands, in the File menu and every grid's context menu: export of
// the list on screen in one of two forms chosen in the save dialog, and import of a file
// into the list on screen (exchange rates and the four lists of a country).
class CsvCommands : public QObject
{
    Q_OBJECT

public:
    // The file dialogs' filters, which choose the form of an export.
    static const QString ForPrograms;
    static const QString ForSpreadsheet;

    explicit CsvCommands(TMainFrm &window);

    QAction *exportAction() const { return m_export; }
    QAction *importAction() const { return m_import; }

    void exportList();
    void importList();

private:
    TMainFrm &m_window;
    QAction *m_export;
    QAction *m_import;
};
