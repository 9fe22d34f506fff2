/*
 * Tests the engineering and help menu actions of the main window. It triggers each action through
 * one shared WindowFixture and checks the text the action returns, what it leaves in the store or
 * on disk, and which addresses it asks the desktop to open. The fixture is built once in
 * initTestCase, and init resets it and clears the recorded addresses, so rows and files from one
 * test do not carry into the next. For the whole run, desktop opening of file, https, http and
 * mailto addresses goes to AddressCatcher, so help and contact actions are checked without
 * launching anything.
 */
#include "tests/support/WindowFixture.h"

#include "platform/IniDocument.h"
#include "localization/Localizer.h"
#include "ui/widgets/MessageBox.h"
#include "store/Query.h"
#include "store/Tdm.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QtTest>

// Opens nothing: records the addresses the program asked the desktop to open.
class AddressCatcher : public QObject
{
    Q_OBJECT

public:
    // Addresses in the order open received them; init empties the list before each test.
    QList<QUrl> opened;

public slots:
    // QDesktopServices::setUrlHandler finds this slot by the name "open", so renaming it or moving
    // it out of the slots section stops addresses from being recorded.
    void open(const QUrl &address) { opened << address; }
};

// The engineering menu of developer mode and the help menu.
class EngineeringHelpTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;
    AddressCatcher catcher;
    Tdm &dm() { return fixture->dm(); }
    TMainFrm &window() { return fixture->window(); }

    // Adds rates for 1 to 3 May 2010 with values 300001 to 300003 per 10000 units, then reopens
    // the exchange rate view so its query sees all three rows; execSql counts from these three.
    void addRates()
    {
        for (int day = 1; day <= 3; ++day)
            dm().ExchangeRateAdd(643, 840, Currency::fromUnits(300000 + day), Currency::fromUnits(10000), QDate(2010, 5, day),
                                 QStringLiteral("manual"));
        window().reopenKind(TMainFrm::Kind::ExchangeRates);
    }

    int storedRates() { return fixture->rows(QStringLiteral("SELECT id FROM tblexchangerate")).size(); }

    // Triggers dxBarButton21 and drives the dialog it opens. It checks the title and default text,
    // replaces the text only when script is non-empty, and accepts or rejects according to ok. The
    // result is whatever runWithDialog reports for the action.
    QString runSql(const QString &script, bool ok)
    {
        return fixture->runWithDialog("dxBarButton21", [&](QDialog &dialog) {
            auto *editor = dialog.findChild<QPlainTextEdit *>();
            // On failure QCOMPARE runs a bare return, which would not compile inside a callback
            // that must return a dialog code; the void lambda contains that return, and the code
            // below still closes the dialog.
            [&] {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Exec Sql query"));
                QCOMPARE(editor->toPlainText(), QStringLiteral("Delete FROM tblexchangerate"));
            }();
            if (!script.isEmpty())
                editor->setPlainText(script);
            return ok ? QDialog::Accepted : QDialog::Rejected;
        });
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<WindowFixture>();
        // Only these schemes are redirected; an address with any other scheme would still reach
        // the real desktop.
        for (const char *scheme : {"file", "https", "http", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
    }

    void cleanupTestCase()
    {
        for (const char *scheme : {"file", "https", "http", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    void init()
    {
        fixture->reset();
        catcher.opened.clear();
    }

    void helpPages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::newRow("Russian") << "Russian" << "/help/Russian/1.htm";
        QTest::newRow("English") << "English" << "/help/English/1.htm";
        // Choosing German is expected to open the English page.
        QTest::newRow("German has none: the default language's") << "German" << "/help/English/1.htm";
    }
    void helpPages()
    {
        QFETCH(QString, language);
        QFETCH(QString, page);
        window().localizer()->setCurrentLanguage(language);
        QCOMPARE(fixture->run("dxBarButton5"), QString());
        // Exactly one address is expected, e.g. the program folder followed by
        // /help/Russian/1.htm.
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(fixture->store().programFolder() + page)});
        // value(0) gives an empty QUrl when nothing was opened, so the check fails instead of
        // reading past the list.
        QVERIFY(QFile::exists(catcher.opened.value(0).toLocalFile()));
        QCOMPARE(window().findChild<QAction *>(QStringLiteral("dxBarButton5"))->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QUrl>("address");
        QTest::newRow("web page") << "dxBarButton15" << QUrl(QStringLiteral(TESSARAN_HOME_PAGE));
        QTest::newRow("letter") << "dxBarButton29" << QUrl(QStringLiteral("mailto:" TESSARAN_SUPPORT_EMAIL));
    }
    void addresses()
    {
        QFETCH(QString, action);
        QFETCH(QUrl, address);
        QCOMPARE(fixture->run(qPrintable(action)), QString());
        QCOMPARE(catcher.opened, QList<QUrl>{address});
    }

    void about()
    {
        const QString text = fixture->run("dxBarButton30");
        QVERIFY2(text.contains(QStringLiteral("Tessaran")) && text.contains(QStringLiteral(TESSARAN_VERSION)),
                 qPrintable(text));
    }

    void testCalls()
    {
        dm().ExchangeRateAdd(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), QDate(2010, 5, 28),
                             QStringLiteral("manual"));
        // 301234 over 10000 units is shown as 30,1234 after the date in dd.MM.yyyy form; the two
        // actions differ only in the prefix.
        QCOMPARE(fixture->run("dxBarButton31"), QStringLiteral(";28.05.2010=30,1234"));
        QCOMPARE(fixture->run("dxBarButton32"), QStringLiteral("N:28.05.2010=30,1234"));
    }

    void execSql_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<QString>("message");
        QTest::newRow("OK with the default text deletes every rate") << "" << true << 0 << "";
        QTest::newRow("cancel runs nothing") << "" << false << 3 << "";
        // Statements run in order, so the first one deletes all three rates before the second
        // fails, and 0 rows remain.
        QTest::newRow("a failing script names the statement and keeps what ran before it")
            << "DELETE FROM tblexchangerate; SELECT * FROM nothing" << true << 0
            << "Statement 2 (SELECT * FROM nothing) failed: Table 'tessarandb.nothing' doesn't exist. "
               "The statement before it was applied.";
    }
    void execSql()
    {
        QFETCH(QString, script);
        QFETCH(bool, ok);
        QFETCH(int, remaining);
        QFETCH(QString, message);
        addRates();
        QCOMPARE(runSql(script, ok), message);
        QCOMPARE(storedRates(), remaining);
        // The list on screen shows what the store holds.
        QCOMPARE(dm().mqryExchangeRate->RecordCount(), remaining);
        // The country query must still report three records after the script runs.
        QCOMPARE(dm().myqryCountry->RecordCount(), 3);
    }

    void saveAddsOneEntryPerUse()
    {
        // Removed first so that the number of sections counts only the saves made in this test.
        const QString file = fixture->home() + QStringLiteral("/.config/Tessaran/store.ini");
        QFile::remove(file);
        for (int use = 1; use <= 2; ++use) {
            QCOMPARE(fixture->run("dxBarButton19"), QString());
            const IniDocument ini = IniDocument::loadText(file);
            // Each use adds one section: one after the first use, two after the second.
            QCOMPARE(ini.sectionNames().size(), use);
            for (const QString &section : ini.sectionNames()) {
                QCOMPARE(ini.readString(section, QStringLiteral("Component")), QStringLiteral("cxGrid1DBTableView4DayDate"));
                QVERIFY(ini.contains(section, QStringLiteral("SortIndex")));
                QVERIFY(ini.contains(section, QStringLiteral("SortOrder")));
            }
        }
        QCOMPARE(fixture->run("dxBarButton20"), QString());
    }

    // The country list file written to the home folder reads back from the program folder.
    void countryFileRoundTrip()
    {
        QAction *generate = window().findChild<QAction *>(QStringLiteral("dxBarButton28"));
        QCOMPARE(generate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QCOMPARE(fixture->run("dxBarButton28"), QString());
        const QString written = fixture->home() + QStringLiteral("/AllCountry.xml");
        QVERIFY(QFile::exists(written));
        const QString programCopy = fixture->store().programFolder() + QStringLiteral("/AllCountry.xml");
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(programCopy);
        QVERIFY(QFile::copy(written, programCopy));

        const QStringList before = fixture->rows(QStringLiteral("SELECT ID, CountryName_International, LetterCode, NumericCode "
                                                                "FROM tblcurrency ORDER BY ID"));
        // Every country is renamed and the EUR row deleted, so the load by dxBarButton2 must both
        // update names and re-insert a row to match before.
        dm().MyEmbCon->execute(QStringLiteral("UPDATE tblcurrency SET CountryName_International='Renamed'"));
        dm().MyEmbCon->execute(QStringLiteral("DELETE FROM tblcurrency WHERE LetterCode='EUR'"));
        dm().myqryCountry->Reopen();
        QCOMPARE(fixture->run("dxBarButton2"), QString());
        QCOMPARE(fixture->rows(QStringLiteral("SELECT ID, CountryName_International, LetterCode, NumericCode "
                                              "FROM tblcurrency ORDER BY ID")),
                 before);
        QCOMPARE(fixture->run("dxBarButton3"), QString());
        // The effect of dxBarButton3 is checked through the image combo box, which must hold three
        // entries.
        QCOMPARE(window().cxImageComboBox1->count(), 3);
    }
};

QTEST_MAIN(EngineeringHelpTest)
#include "tst_EngineeringHelp.moc"
