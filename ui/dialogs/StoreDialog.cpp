/*
 * Edits where the program keeps its store: either the embedded store or a server. The server's
 * connection options are kept in one group of the user's option file. The constructor loads that
 * group into line edits. options merges the edited values with the group's other saved entries.
 * testConnection tries those options from a temporary file. save writes them to the real file and
 * records the choice, which takes effect at the next start.
 */
#include "ui/dialogs/StoreDialog.h"

#include "localization/LocalizationKeys.h"
#include "localization/Localizer.h"
#include "platform/TessaranError.h"
#include "settings/StoreChoice.h"
#include "store/ServerCheck.h"
#include "ui/widgets/MessageBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// All reading and writing, including the test file, uses this one group name.
const QString Group = QStringLiteral("tessaran");

// The group's options the dialog shows, with their captions.
const QList<QPair<QString, const char *>> Fields = {{QStringLiteral("host"), LocalizationKeys::Database_Host},
                                                    {QStringLiteral("port"), LocalizationKeys::Database_Port},
                                                    {QStringLiteral("socket"), LocalizationKeys::Database_Socket},
                                                    {QStringLiteral("user"), LocalizationKeys::Database_User},
                                                    {QStringLiteral("password"), LocalizationKeys::Database_Password}};

} // namespace

StoreDialog::StoreDialog(TQZDLocalizer &localizer, QWidget *parent)
    : QDialog(parent), m_localizer(localizer)
{
    setObjectName(QStringLiteral("StoreDialog"));
    setWindowTitle(text(LocalizationKeys::Database_Title));
    auto *layout = new QVBoxLayout(this);
    m_embedded = new QRadioButton(text(LocalizationKeys::Database_Embedded), this);
    m_embedded->setObjectName(QStringLiteral("EmbeddedButton"));
    m_server = new QRadioButton(text(LocalizationKeys::Database_Server), this);
    m_server->setObjectName(QStringLiteral("ServerButton"));
    layout->addWidget(m_embedded);
    layout->addWidget(m_server);

    // No database field: the store's database is always the same, and a database option
    // in the group would make the client select it at connecting, before the first
    // start has set it up.
    auto *form = new QFormLayout;
    // The whole saved group is kept, so that entries without a field here can be written back
    // unchanged.
    m_saved = OptionFileGroup::readFile(OptionFileGroup::userFile(), Group);
    for (const auto &[key, caption] : Fields) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(key);
        // If a key appears more than once in the group, the last value wins, because each later
        // match overwrites the text.
        for (const auto &[name, value] : qAsConst(m_saved)) {
            if (name == key)
                edit->setText(value);
        }
        if (key == QLatin1String("password"))
            edit->setEchoMode(QLineEdit::Password);
        form->addRow(text(caption) + QLatin1Char(':'), edit);
        m_fields.append({key, edit});
    }
    layout->addLayout(form);

    auto *test = new QPushButton(text(LocalizationKeys::Database_Test), this);
    test->setObjectName(QStringLiteral("TestButton"));
    layout->addWidget(test);
    m_testResult = new QLabel(this);
    m_testResult->setObjectName(QStringLiteral("TestResultLabel"));
    m_testResult->setWordWrap(true);
    m_testResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_testResult);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    layout->addWidget(buttons);

    (StoreChoice::serverChosen() ? m_server : m_embedded)->setChecked(true);
    // The fields are enabled to match the initial choice before the toggle is connected. One
    // toggled signal is enough, since the two radio buttons exclude each other.
    showChoice();
    connect(m_server, &QRadioButton::toggled, this, &StoreDialog::showChoice);
    connect(test, &QPushButton::clicked, this, &StoreDialog::testConnection);
    connect(buttons, &QDialogButtonBox::accepted, this, &StoreDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

OptionFileGroup::Options StoreDialog::options() const
{
    OptionFileGroup::Options options;
    QStringList shown;
    for (const auto &[key, edit] : m_fields) {
        shown << key;
        // The password is not trimmed, because leading or trailing blanks may belong to it. Other
        // fields are trimmed.
        const QString value = key == QLatin1String("password") ? edit->text() : edit->text().trimmed();
        // An emptied field leaves its option out altogether, rather than writing it with no value.
        if (!value.isEmpty())
            options.append({key, value});
    }
    // Saved entries the dialog has no field for are appended after the shown ones.
    for (const auto &option : m_saved) {
        if (!shown.contains(option.first))
            options.append(option);
    }
    return options;
}

void StoreDialog::showChoice()
{
    for (const auto &field : qAsConst(m_fields))
        field.second->setEnabled(m_server->isChecked());
    // The test button is enabled together with the fields, so a test is only offered for the
    // server choice.
    findChild<QPushButton *>(QStringLiteral("TestButton"))->setEnabled(m_server->isChecked());
}

void StoreDialog::testConnection()
{
    // The options as they stand in the fields, in a file of their own: nothing is saved
    // before the user says so.
    QTemporaryDir folder;
    try {
        if (!folder.isValid())
            throw TessaranError(QStringLiteral("cannot make a temporary folder (%1)").arg(folder.errorString()));
        const QString file = folder.filePath(QStringLiteral("my.cnf"));
        OptionFileGroup::writeFile(file, Group, options());
        // The test reads the temporary file, and whatever ServerCheck::reach returns fills the
        // success text. QTemporaryDir removes the folder and its file when the method returns.
        m_testResult->setText(text(LocalizationKeys::Database_Works).arg(ServerCheck::reach(file)));
    } catch (const TessaranError &error) {
        m_testResult->setText(text(LocalizationKeys::Database_Failed).arg(error.message()));
    }
}

void StoreDialog::save()
{
    try {
        // Choosing the embedded store leaves the option file untouched.
        if (m_server->isChecked())
            OptionFileGroup::writeFile(OptionFileGroup::userFile(), Group, options());
        // The choice is recorded only after the option file is written, so a failed write leaves
        // both unchanged.
        StoreChoice::chooseServer(m_server->isChecked());
    } catch (const TessaranError &error) {
        MessageBox::critical(this, windowTitle(), error.message());
        // On error the dialog stays open with the typed values, so the user can retry.
        return;
    }
    // The new choice is not applied now; the message tells the user it takes effect at the next
    // start.
    MessageBox::information(this, windowTitle(), text(LocalizationKeys::Database_NextStart));
    accept();
}

QString StoreDialog::text(const char *key) const
{
    return m_localizer.GetValueEx(QLatin1String(key), true);
}
