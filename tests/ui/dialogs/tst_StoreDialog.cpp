/*
 * Drives StoreDialog through its named child widgets against a live MariaDB server, with HOME and
 * the XDG folders pointed into a temporary directory, so the option file .my.cnf belongs to the
 * test. Before each case, init rewrites that file with a user's own [client] group and clears the
 * server choice. The cases check that Test only tries the options and saves nothing, and that Save
 * rewrites only the fields the dialog shows in the [tessaran] group, sets the file's mode and
 * records the choice. They also check that a failed write keeps the dialog open and that the
 * captions follow the chosen language.
 */
#include "tests/support/MariaDbServer.h"

#include "localization/Localizer.h"
#include "platform/ProgramFolder.h"
#include "settings/OptionFileGroup.h"
#include "settings/StoreChoice.h"
#include "ui/dialogs/StoreDialog.h"
#include "ui/widgets/MessageBox.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The store dialog against a real MariaDB server, with the home and configuration
// folders of the test's own: what it tries, what it saves and what it keeps.
class StoreDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MariaDbServer> server;
    std::unique_ptr<TQZDLocalizer> localizer;
    // The temporary folder that stands in for the home directory; optionFile places .my.cnf inside
    // it, so no real user's file is touched.
    QTemporaryDir home;
    QString optionFile() const { return home.filePath(QStringLiteral(".my.cnf")); }

    static void fill(StoreDialog &dialog, const QString &key, const QString &value)
    {
        dialog.findChild<QLineEdit *>(key)->setText(value);
    }
    // Fills the fields to reach the server over its socket as office.
    void fillOffice(StoreDialog &dialog, const QString &socket)
    {
        dialog.findChild<QRadioButton *>(QStringLiteral("ServerButton"))->setChecked(true);
        fill(dialog, QStringLiteral("socket"), socket);
        fill(dialog, QStringLiteral("user"), QStringLiteral("office"));
        fill(dialog, QStringLiteral("password"), QStringLiteral("pw \"#;x"));
    }
    // The label is read right after the click, so this relies on the connection attempt finishing
    // within the click.
    static QString test(StoreDialog &dialog)
    {
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("TestButton")), Qt::LeftButton);
        return dialog.findChild<QLabel *>(QStringLiteral("TestResultLabel"))->text();
    }
    static void save(StoreDialog &dialog)
    {
        // The answer is set in advance so the message box that saving shows returns at once
        // instead of waiting for a user.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
    }
    QByteArray fileBytes() const
    {
        QFile file(optionFile());
        // An absent or unreadable file reads as an empty array, which no expected content equals.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // The variables are set before any dialog or localizer exists, so the option file and the
        // settings are looked up under the temporary home. TESSARAN_STORE is removed so that only
        // StoreChoice decides the store.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qunsetenv("TESSARAN_STORE");
        // The shipped language files, English unless a case chooses another.
        ProgramFolder::setPath(qEnvironmentVariable("TESSARAN_PROGRAM_DIR"));
        localizer = std::make_unique<TQZDLocalizer>();
        localizer->setMode(TQZDLocalizer::wtWorkMode);
        localizer->setFolderWorkMode(QStringLiteral(".\\langs\\"));
        server = std::make_unique<MariaDbServer>();
        // A password with spaces, quotes and comment marks reaches the client library whole.
        server->rootSql(QStringLiteral("CREATE USER office@localhost IDENTIFIED BY 'pw \"#;x'"));
    }

    void init()
    {
        // Every case starts from the same three-line file and from the embedded store, whatever
        // the previous case saved or broke.
        QFile::remove(optionFile());
        QFile file(optionFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("# the user's own\n[client]\nuser=me\n");
        file.close();
        StoreChoice::chooseServer(false);
        localizer->setCurrentLanguage(QStringLiteral("English"));
    }

    void testsUnsavedOptions_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("the server") << true;
        QTest::newRow("a missing socket") << false;
    }

    void testsUnsavedOptions()
    {
        QFETCH(bool, reachable);
        StoreDialog dialog(*localizer);
        // With the server not chosen, a new dialog opens on the embedded store.
        QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("EmbeddedButton"))->isChecked());
        fillOffice(dialog, reachable ? server->socket() : home.filePath(QStringLiteral("missing.sock")));
        const QString result = test(dialog);
        if (reachable)
            QCOMPARE(result, QStringLiteral("The connection works: Localhost via UNIX socket."));
        else
            QVERIFY2(result.startsWith(QStringLiteral("The connection failed: ")) && result.contains(QStringLiteral("missing.sock")),
                     qPrintable(result));
        // Trying saved nothing.
        QCOMPARE(fileBytes(), QByteArray("# the user's own\n[client]\nuser=me\n"));
        // Testing leaves both the option file and StoreChoice as init set them.
        QVERIFY(!StoreChoice::serverChosen());
    }

    void savesTheServer()
    {
        // Options the dialog does not show stay; those it shows are replaced.
        QFile file(optionFile());
        // A [tessaran] group is added whose user the dialog will replace and whose compress and
        // connect-timeout lines it does not show, so those two must survive the save.
        QVERIFY(file.open(QIODevice::Append));
        file.write("\n[tessaran]\nuser=old\ncompress\nconnect-timeout=5\n");
        file.close();
        {
            // The dialog lives in its own block so it is destroyed before a second one is opened
            // from what was saved.
            StoreDialog dialog(*localizer);
            fillOffice(dialog, server->socket());
            save(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(MessageBox::lastText().contains(QStringLiteral("next start")));
        }
        QVERIFY(StoreChoice::serverChosen());
        // The expected bytes: [client] is untouched, and socket, user and password replace
        // user=old. The password is quoted with its inner quote escaped, so pw "#;x is written as
        // "pw \"#;x". The unshown options follow in their old order.
        QCOMPARE(fileBytes(), QByteArray("# the user's own\n[client]\nuser=me\n\n[tessaran]\nsocket=")
                                  + QFile::encodeName(server->socket())
                                  + "\nuser=office\npassword=\"pw \\\"#;x\"\ncompress\nconnect-timeout=5\n");
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(optionFile()).constData(), &info), 0);
        // Masking with 07777 keeps only the permission bits; 0600 means only the owner may read or
        // write, since the file holds a password.
        QCOMPARE(info.st_mode & 07777, 0600u);

        // The next opening shows what was saved, and the saved group reaches the server.
        StoreDialog again(*localizer);
        QVERIFY(again.findChild<QRadioButton *>(QStringLiteral("ServerButton"))->isChecked());
        QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("password"))->text(), QStringLiteral("pw \"#;x"));
        QCOMPARE(test(again), QStringLiteral("The connection works: Localhost via UNIX socket."));

        // Going back to the embedded store leaves the option file as it is.
        const QByteArray saved = fileBytes();
        // Choosing the embedded store and saving must reset the choice but not rewrite or remove
        // the server group.
        again.findChild<QRadioButton *>(QStringLiteral("EmbeddedButton"))->setChecked(true);
        save(again);
        QVERIFY(!StoreChoice::serverChosen());
        QCOMPARE(fileBytes(), saved);
    }

    void unwritableFileKeepsTheDialogOpen()
    {
        StoreDialog dialog(*localizer);
        fillOffice(dialog, server->socket());
        QVERIFY(QFile::remove(optionFile()));
        // A directory with the option file's name makes the write fail.
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral(".my.cnf")));
        save(dialog);
        // The directory is removed before any check, because a failing QVERIFY returns at once and
        // would leave it behind for the next init.
        QVERIFY(QDir(optionFile()).removeRecursively());
        QVERIFY2(MessageBox::lastText().contains(QStringLiteral("option file")), qPrintable(MessageBox::lastText()));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!StoreChoice::serverChosen());
    }

    void followsTheChosenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("test");
        QTest::newRow("Russian") << QStringLiteral("Russian") << QStringLiteral("База данных")
                                 << QStringLiteral("Проверить соединение");
        QTest::newRow("German") << QStringLiteral("German") << QStringLiteral("Datenbank")
                                << QStringLiteral("Verbindung testen");
    }

    void followsTheChosenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, test);
        // The language is changed before the dialog is built, so the dialog's captions must come
        // from the language current at that moment.
        localizer->setCurrentLanguage(language);
        StoreDialog dialog(*localizer);
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("TestButton"))->text(), test);
        // The option names stay the option file's own.
        QVERIFY(dialog.findChild<QLineEdit *>(QStringLiteral("user")));
    }
};

QTEST_MAIN(StoreDialogTest)
#include "tst_StoreDialog.moc"
