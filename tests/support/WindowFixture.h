// WindowFixture (tessaran_test_window): the main window over a StoreFixture, commands run with answers set.
#pragma once

#include "ui/MainWindow.h"
#include "tests/support/StoreFixture.h"

#include <QDialog>
#include <QMessageBox>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The dialog a command opened, as its own class.
template<class Dialog>
Dialog &as(QDialog &dialog)
{
    auto *own = qobject_cast<Dialog *>(&dialog);
    if (!own)
        qFatal("The command opened %s", qPrintable(dialog.objectName()));
    return *own;
}

// The main window over a real store in a temporary program folder (with the shipped
// language files and help pages), with the home and configuration folders in a temporary place too.
// The window is shown on Russia, exchange rates to the US dollar, in Russian.
class WindowFixture
{
public:
    // With serverOptions, the store is on a MariaDB server: it writes the options that
    // reach it into the fixture's home folder before the store opens.
    explicit WindowFixture(const std::function<void(const QString &home)> &serverOptions = {});
    ~WindowFixture();

    Tdm &dm() { return m_store->dm(); }
    StoreFixture &store() { return *m_store; }
    TMainFrm &window() { return *m_window; }
    QString home() const { return m_home.path(); }

    // Empties the tables, stores Russia (RUB), Germany (EUR) and the United States
    // (USD), and puts the window on Russia, exchange rates, US dollar.
    void reset();

    // Triggers the command with the next message box answered by answer; gives the
    // text of the box it showed, or an empty text when it showed none.
    QString run(const char *action, QMessageBox::StandardButton answer = QMessageBox::Ok);
    // Runs the command with the dialog it opens handled by handler.
    QString runWithDialog(const char *action, std::function<int(QDialog &)> handler,
                          QMessageBox::StandardButton answer = QMessageBox::Ok);

    // Rows of a table as "day value... source" lines, ordered by day then value.
    QStringList rows(const QString &sql);

private:
    QTemporaryDir m_home;
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<TMainFrm> m_window;
};
