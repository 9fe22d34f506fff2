// The window's error boxes speak the chosen language: a bank's failure met by the update
// command, the update's refusal of the days asked for, and a broken skin picked in the File
// menu. The error's own message, which the bus and the console report, stays English.
#include "tests/support/BankRun.h"
#include "tests/support/BankServer.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/WindowFixture.h"

#include "localization/Localizer.h"
#include "platform/Registry.h"
#include "platform/TessaranError.h"
#include "plugins/RatesRun.h"
#include "plugins/TCBRUpdatePlug.h"
#include "plugins/host/UnattendedUpdate.h"
#include "plugins/dialog/TUpdateOptFrm.h"
#include "settings/TessaranSettings.h"
#include "ui/skins/SkinSupport.h"
#include "ui/widgets/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Checks the main window's error boxes across its languages. One window fixture, a skin
// environment holding two broken skins and a local bank server answering with an HTML page are
// shared by every row. Each row picks a language and then drives the window through the update
// command or the skin selector, and compares the box's text with its row. The same failure is then
// met without the window, through BankRun, UnattendedUpdate or ApplySkin, and its message must
// start with the English text. cleanupTestCase puts the language back to Russian before freeing
// the skins and the window.
const QDate first(2001, 3, 2);
// Counted inclusively, first to last is 13 days; the refused-days rows swap the two to get a first
// day after the last.
const QDate last(2001, 3, 14);
// Only the start of the bank message: the rest quotes the page, so tests match it with startsWith
// and look for "Service down" separately.
const QString englishBank =
    QStringLiteral("The bank's answer is not a list of rates (its root element is <html>). It begins: ");

} // namespace

class WindowMessagesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_fixture;
    std::unique_ptr<SkinFixtures::SkinEnvironment> m_skins;
    // The local bank whose address initTestCase exports in TESSARAN_CBR_ADDRESS; the one response
    // set there is the only one set for the whole run.
    BankServer m_bank;

    TMainFrm &window() { return m_fixture->window(); }

    // Picks by the item's data, the language name, and checks that the localizer followed; a
    // failing QCOMPARE here returns only from this helper, though the row is already marked
    // failed.
    void choose(const QString &language)
    {
        window().cxBarEditItem1->setCurrentIndex(window().cxBarEditItem1->findData(language));
        QCOMPARE(window().localizer()->CurrentLanguage(), language);
    }

    // The central bank's update command with its dialog answered with these days: the
    // text of the box it showed.
    QString updateFromTheBank(const QDate &firstDay, const QDate &lastDay)
    {
        bool asked = false;
        // The callback answers the next update dialog; the flag shows whether a dialog was opened
        // at all.
        TUpdateOptFrm::answerNext([&](TUpdateOptFrm &dialog) {
            asked = true;
            dialog.cxDateEdit1->setDate(firstDay);
            dialog.cxDateEdit2->setDate(lastDay);
            QTest::mouseClick(dialog.cxButton2, Qt::LeftButton);
        });
        const QString shown = m_fixture->run("dxBarButton1");
        // qFail instead of QFAIL because QFAIL returns without a value, which this QString
        // function cannot do; the shown text is still returned.
        if (!asked)
            QTest::qFail("the update did not ask for its days", __FILE__, __LINE__);
        return shown;
    }

    // Adds the two leading columns shared by the bank and skin tables;
    // brokenSkinInTheLanguage_data appends its own after these, so rows must list language and
    // begins first.
    void languages()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("begins");
    }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<WindowFixture>();
        // From here on the registry and the skins folders are the skin environment's.
        m_skins = std::make_unique<SkinFixtures::SkinEnvironment>();
        QVERIFY(m_skins->isValid());
        m_skins->install(QStringLiteral("NoData"), QStringLiteral("NoData.rcc"),
                         SkinFixtures::skinLibrary("no start bytes"));
        // Skin data with an empty name and a colour, wrapped into a library below.
        const QByteArray nameless = SkinFixtures::skinData(QString(), QStringLiteral("#336699"), QString());
        m_skins->install(QStringLiteral("Nameless"), QStringLiteral("Nameless.rcc"),
                         SkinFixtures::skinLibrary(nameless));
        QVERIFY(m_bank.listen());
        qputenv("TESSARAN_CBR_ADDRESS", m_bank.address().toUtf8());
        // QFile::copy does not overwrite, so this fails if the file is already in the store's
        // program folder.
        QVERIFY(QFile::copy(qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + QStringLiteral("/ToISOFromCBR.ini"),
                            m_fixture->store().programFolder() + QStringLiteral("/ToISOFromCBR.ini")));
        RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing)
            .writeInteger(QStringLiteral("ProxyUse"), 0);
        // A page where the list of rates should be.
        m_bank.serve(BankServer::Response::ok("<html><body>Service down</body></html>", "text/html; charset=utf-8"));
    }

    void cleanupTestCase()
    {
        // Back to Russian before the skins and the window go.
        choose(QStringLiteral("Russian"));
        FreeSkinSupport();
        m_fixture.reset();
        m_skins.reset();
    }

    void bankFailureInTheLanguage_data()
    {
        languages();
        QTest::newRow("Russian")
            << QStringLiteral("Russian")
            << QStringLiteral("Ответ банка не является списком курсов (его корневой элемент — <html>). "
                              "Начало ответа: ");
        QTest::newRow("English") << QStringLiteral("English") << englishBank;
        QTest::newRow("German")
            << QStringLiteral("German")
            << QStringLiteral("Die Antwort der Bank ist keine Kursliste (ihr Wurzelelement ist <html>). "
                              "Sie beginnt mit: ");
        QTest::newRow("Ukrainian")
            << QStringLiteral("Ukrainian")
            << QStringLiteral("Відповідь банку не є списком курсів (його кореневий елемент — <html>). "
                              "Початок відповіді: ");
    }

    void bankFailureInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, begins);
        choose(language);
        m_fixture->reset();
        const QString shown = updateFromTheBank(first, last);
        QVERIFY2(shown.startsWith(begins), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("Service down")), qPrintable(shown));

        // The same failure of the same plug-in as a client of the bus meets it.
        BankRun run(m_fixture->dm(), [](std::shared_ptr<iUpdateFront> front) {
            return std::make_unique<TCBRUpdatePlug>(std::move(front));
        });
        QVERIFY(!run.run(BankRun::roublesPer(840), DayRange{first, last}));
        QVERIFY2(run.error.startsWith(englishBank), qPrintable(run.error));
    }

    // Days the update refuses before asking the bank; %1 and %2 are the days in the
    // window's short date format, %3 the count of days.
    void refusedDaysInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDate>("firstDay");
        QTest::addColumn<QDate>("lastDay");
        QTest::addColumn<QString>("expected");
        // From 1900-01-01 to 2001-03-14 daysTo gives 36962, so %3 is 36963, over the 36525 limit.
        const QDate early(1900, 1, 1);
        QTest::newRow("Russian, first after last")
            << QStringLiteral("Russian") << last << first
            << QStringLiteral("Первый день (%1) позже последнего дня (%2). Ничего не загружено.");
        QTest::newRow("English, first after last")
            << QStringLiteral("English") << last << first
            << QStringLiteral("The first day (%1) is after the last day (%2). Nothing was fetched.");
        QTest::newRow("German, first after last")
            << QStringLiteral("German") << last << first
            << QStringLiteral("Der erste Tag (%1) liegt nach dem letzten Tag (%2). Es wurde nichts abgerufen.");
        QTest::newRow("Ukrainian, first after last")
            << QStringLiteral("Ukrainian") << last << first
            << QStringLiteral("Перший день (%1) пізніший за останній день (%2). Нічого не завантажено.");
        QTest::newRow("Russian, over 100 years")
            << QStringLiteral("Russian") << early << last
            << QStringLiteral("С %1 по %2 — %3 дн.; одно обновление запрашивает не более 36525 дн. (100 лет). "
                              "Ничего не загружено.");
        QTest::newRow("English, over 100 years")
            << QStringLiteral("English") << early << last
            << QStringLiteral("The days from %1 to %2 are %3 days; one run asks for at most 36525 (100 years). "
                              "Nothing was fetched.");
        QTest::newRow("German, over 100 years")
            << QStringLiteral("German") << early << last
            << QStringLiteral("Die Tage vom %1 bis %2 sind %3 Tage; eine Aktualisierung fragt höchstens 36525 Tage "
                              "ab (100 Jahre). Es wurde nichts abgerufen.");
        QTest::newRow("Ukrainian, over 100 years")
            << QStringLiteral("Ukrainian") << early << last
            << QStringLiteral("З %1 по %2 — %3 дн.; одне оновлення запитує не більше 36525 дн. (100 років). "
                              "Нічого не завантажено.");
    }

    void refusedDaysInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QDate, firstDay);
        QFETCH(QDate, lastDay);
        QFETCH(QString, expected);
        choose(language);
        m_fixture->reset();
        const QString shown = updateFromTheBank(firstDay, lastDay);
        // The two-string arg fills %1 and %2; the int arg then fills %3. In the first-after-last
        // rows there is no %3, so that call leaves the text as it is. Example: firstDay is last,
        // so %1 is the 14 March day text.
        QCOMPARE(shown, expected.arg(RatesRun::dayText(firstDay), RatesRun::dayText(lastDay))
                            .arg(firstDay.daysTo(lastDay) + 1));
    }

    // An update without the window still fails with the English text, whatever the
    // window's language.
    void unattendedRefusalStaysEnglish_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("english");
        QTest::newRow("first after last")
            << QStringLiteral("CBR") << QStringLiteral("USD")
            << QStringLiteral("The first day (%1) is after the last day (%2). Nothing was fetched.")
                   .arg(RatesRun::dayText(last), RatesRun::dayText(first));
        QTest::newRow("euro against the euro")
            << QStringLiteral("ECB") << QStringLiteral("EUR")
            << QStringLiteral("The euro's rate against the euro is 1; choose another currency. Nothing was fetched.");
    }

    void unattendedRefusalStaysEnglish()
    {
        QFETCH(QString, source);
        QFETCH(QString, currency);
        QFETCH(QString, english);
        choose(QStringLiteral("German"));
        try {
            // Both rows pass last as the first day and first as the last. The euro row is expected
            // to fail for its currency, and the German window must not change the message.
            UnattendedUpdate::run(m_fixture->dm(), source, currency, last, first, {});
            QFAIL("The refused run ran");
        } catch (const TessaranError &error) {
            QCOMPARE(error.message(), english);
        }
    }

    // A library without skin data, and one whose skin data names no skin (a message
    // quoting another).
    void brokenSkinInTheLanguage_data()
    {
        languages();
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("ends");
        QTest::addColumn<QString>("english");
        // The file path between begins and ends differs between machines, so each row checks only
        // the two ends of the box text.
        const QString noData = QStringLiteral("NoData");
        const QString nameless = QStringLiteral("Nameless");
        // Ends at the opening quote, where the library's path follows.
        const QString englishNoData =
            QStringLiteral("The skin \"NoData\" cannot be shown: the resource /DXSKINS/SKIN of \"");
        const QString englishNameless = QStringLiteral("The skin \"Nameless\" cannot be shown: the skin data in \"");
        QTest::newRow("Russian, no skin data")
            << QStringLiteral("Russian")
            << QStringLiteral("Скин «NoData» невозможно показать: ресурс /DXSKINS/SKIN в «")
            << noData
            << QStringLiteral("не содержит данных скина (нет байта 6, за которым через четыре байта следует «d»). "
                              "Оформление остаётся прежним.")
            << englishNoData;
        QTest::newRow("Russian, nameless")
            << QStringLiteral("Russian") << QStringLiteral("Скин «Nameless» невозможно показать: данные скина в «")
            << nameless
            << QStringLiteral("» невозможно прочитать: в них не указано имя скина ([Skin] Name=). "
                              "Оформление остаётся прежним.")
            << englishNameless;
        QTest::newRow("English, no skin data")
            << QStringLiteral("English") << englishNoData << noData
            << QStringLiteral("holds no skin data (no byte 6 followed four bytes later by \"d\"). "
                              "The look stays as it was.")
            << englishNoData;
        QTest::newRow("English, nameless")
            << QStringLiteral("English") << englishNameless << nameless
            << QStringLiteral("\" cannot be read: it names no skin ([Skin] Name=). The look stays as it was.")
            << englishNameless;
        QTest::newRow("German, no skin data")
            << QStringLiteral("German")
            << QStringLiteral("Der Skin „NoData“ kann nicht angezeigt werden: die Ressource /DXSKINS/SKIN von „")
            << noData
            << QStringLiteral("enthält keine Skin-Daten (kein Byte 6, dem vier Bytes später ein „d“ folgt). "
                              "Das Aussehen bleibt, wie es war.")
            << englishNoData;
        QTest::newRow("German, nameless")
            << QStringLiteral("German")
            << QStringLiteral("Der Skin „Nameless“ kann nicht angezeigt werden: die Skin-Daten in „") << nameless
            << QStringLiteral("“ können nicht gelesen werden: sie nennen keinen Skin ([Skin] Name=). "
                              "Das Aussehen bleibt, wie es war.")
            << englishNameless;
        QTest::newRow("Ukrainian, no skin data")
            << QStringLiteral("Ukrainian")
            << QStringLiteral("Скін «NoData» неможливо показати: ресурс /DXSKINS/SKIN у «")
            << noData
            << QStringLiteral("не містить даних скіна (немає байта 6, за яким через чотири байти йде «d»). "
                              "Оформлення залишається попереднім.")
            << englishNoData;
        QTest::newRow("Ukrainian, nameless")
            << QStringLiteral("Ukrainian") << QStringLiteral("Скін «Nameless» неможливо показати: дані скіна в «")
            << nameless
            << QStringLiteral("» неможливо прочитати: у них не вказано ім'я скіна ([Skin] Name=). "
                              "Оформлення залишається попереднім.")
            << englishNameless;
    }

    void brokenSkinInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, begins);
        QFETCH(QString, skin);
        QFETCH(QString, ends);
        QFETCH(QString, english);
        choose(language);
        // The selector was filled before initTestCase installed these skins, so each is added
        // once; the findData check keeps later rows from adding it again.
        QComboBox *selector = window().cxBarEditItem2;
        // Registered after the window listed its skins: listed here as the selector lists one.
        if (selector->findData(skin) < 0)
            selector->addItem(skin, skin);
        const int item = selector->findData(skin);
        // The count before, compared after, proves that exactly one box was shown; the answer set
        // next closes it.
        const int asked = MessageBox::askedCount();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        selector->setCurrentIndex(item);
        // setCurrentIndex alone does not emit activated, the signal a click in the list emits and
        // the window reacts to.
        emit selector->activated(item);
        QCOMPARE(MessageBox::askedCount(), asked + 1);
        const QString shown = MessageBox::lastText();
        QVERIFY2(shown.startsWith(begins), qPrintable(shown));
        QVERIFY2(shown.endsWith(ends), qPrintable(shown));

        // What a client of the bus is answered.
        try {
            // Called directly, as a bus client does; the message starts with the English text
            // whatever the row's language.
            ApplySkin(skin);
            QFAIL("The broken skin was shown");
        } catch (const TessaranError &error) {
            QVERIFY2(error.message().startsWith(english), qPrintable(error.message()));
        }
    }
};

QTEST_MAIN(WindowMessagesTest)
#include "tst_WindowMessages.moc"
