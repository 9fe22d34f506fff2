#pragma once

#include "settings/OptionFileGroup.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class TQZDLocalizer;

// Chooses the store the next start opens: the embedded one, or the database on a MariaDB
// server whose connection options it keeps in the [tessaran] group of ~/.my.cnf.
class StoreDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StoreDialog(TQZDLocalizer &localizer, QWidget *parent = nullptr);

    // The group's options: the filled fields, then the saved options the dialog does not
    // show (TLS and the like) as they were.
    OptionFileGroup::Options options() const;

private:
    void testConnection();
    // Saves the choice and, for a server, the options; tells that the next start takes it.
    void save();
    void showChoice();
    QString text(const char *key) const;

    TQZDLocalizer &m_localizer;

    QRadioButton *m_embedded;
    QRadioButton *m_server;
    QList<QPair<QString, QLineEdit *>> m_fields;
    OptionFileGroup::Options m_saved;
    QLabel *m_testResult;
};
