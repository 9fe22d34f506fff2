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
    explicit CsvCommands(TMainFrm &window);

    QAction *exportAction() const { return m_export; }
    QAction *importAction() const { return m_import; }

    void exportList();
    void importList();

private:
    // The captions in the current language, after each language switch.
    void localize();
    QString caption(const char *key) const;
    // A save dialog's filter, which chooses the form of an export.
    QString formFilter(const char *key) const;

    TMainFrm &m_window;
    QAction *m_export;
    QAction *m_import;
};
