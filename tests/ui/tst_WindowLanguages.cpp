// Every text of the window follows the chosen language, Qt's own texts (a message box's
// buttons) included, and every control has a name a screen reader can read in it.
#include "ui/MenuMnemonics.h"
#include "tests/support/WindowFixture.h"

#include "localization/Localizer.h"
#include "ui/AccessibleNames.h"
#include "ui/dialogs/EditDialogs.h"
#include "ui/dialogs/TCountryEdtFrm.h"
#include "ui/widgets/InputBox.h"
#include "ui/widgets/LookupComboBox.h"
#include "ui/widgets/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

class TestWindowLanguages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyTextFollowsTheLanguage_data();
    void everyTextFollowsTheLanguage();
    void everyControlHasAName_data();
    void everyControlHasAName();

private:
    void languages();
    void choose(const QString &language);
    TMainFrm &window() { return m_fixture->window(); }
    std::unique_ptr<WindowFixture> m_fixture;
};

// Builds one fixture whose main window every row of both tests shares, so the language chosen by
// one row stays set until the next row's choose call switches it.
void TestWindowLanguages::initTestCase()
{
    m_fixture = std::make_unique<WindowFixture>();
}

void TestWindowLanguages::cleanupTestCase()
{
    m_fixture.reset();
}

// Switches the language through the main window's language selector, whose items carry the
// language name as data, then checks that the localizer reports that language.
void TestWindowLanguages::choose(const QString &language)
{
    // findData returns -1 when no item carries that name, so the verify below stops a row for a
    // language the selector does not offer.
    const int item = window().cxBarEditItem1->findData(language);
    QVERIFY(item >= 0);
    window().cxBarEditItem1->setCurrentIndex(item);
    // Reading CurrentLanguage back confirms that setting the index actually ran the switch, since
    // every later comparison assumes the new texts are in place.
    QCOMPARE(window().localizer()->CurrentLanguage(), language);
}

// The four language rows with only the language column, shared by everyControlHasAName_data.
void TestWindowLanguages::languages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Russian") << QStringLiteral("Russian");
    QTest::newRow("English") << QStringLiteral("English");
    QTest::newRow("German") << QStringLiteral("German");
    QTest::newRow("Ukrainian") << QStringLiteral("Ukrainian");
}

// Each row holds the texts expected in that language; the buttons column follows the order Yes,
// No, OK, Cancel, the same order in which the test reads them.
void TestWindowLanguages::everyTextFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("buttons");  // Yes, No, OK, Cancel of a message box
    QTest::addColumn<QString>("noSkin");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("countryRow");   // the country dialog's first row header
    QTest::addColumn<QStringList>("keyPrompt"); // caption and prompt
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("ecb");
    QTest::addColumn<QString>("emptyList");
    QTest::addColumn<QString>("noHelp");
    QTest::newRow("Russian") << QStringLiteral("Russian") << QStringList{"Да", "Нет", "OK", "Отмена"}
                             << QStringLiteral("Без скина") << QStringLiteral("Загрузить...")
                             << QStringLiteral("Страна (международное название)")
                             << QStringList{"Режим разработчика", "Ключ разработчика:"}
                             << QStringLiteral("Справочник экономических показателей по странам")
                             << QStringLiteral("Курсы валют Европейского центрального банка (к евро)")
                             << QStringLiteral("Список пуст: удалять нечего") << QStringLiteral("Нет страниц справки");
    QTest::newRow("English") << QStringLiteral("English") << QStringList{"Yes", "No", "OK", "Cancel"}
                             << QStringLiteral("No skin") << QStringLiteral("Load...")
                             << QStringLiteral("Country (international name)")
                             << QStringList{"Developer mode", "Developer key:"}
                             << QStringLiteral("A reference book of economic indicators by country")
                             << QStringLiteral("Exchange rates from the European Central Bank (against the euro)")
                             << QStringLiteral("The list is empty: there is no record to delete")
                             << QStringLiteral("The help pages are missing");
    QTest::newRow("German") << QStringLiteral("German") << QStringList{"Ja", "Nein", "OK", "Abbrechen"}
                            << QStringLiteral("Kein Skin") << QStringLiteral("Laden...")
                            << QStringLiteral("Land (internationaler Name)")
                            << QStringList{"Entwicklermodus", "Entwicklerschlüssel:"}
                            << QStringLiteral("Ein Nachschlagewerk wirtschaftlicher Kennzahlen")
                            << QStringLiteral("Wechselkurse der Europäischen Zentralbank (zum Euro)")
                            << QStringLiteral("Die Liste ist leer: Es gibt keinen Eintrag zu löschen")
                            << QStringLiteral("Die Hilfeseiten fehlen");
    QTest::newRow("Ukrainian") << QStringLiteral("Ukrainian") << QStringList{"Так", "Ні", "OK", "Скасувати"}
                               << QStringLiteral("Без скіна") << QStringLiteral("Завантажити...")
                               << QStringLiteral("Країна (міжнародна назва)")
                               << QStringList{"Режим розробника", "Ключ розробника:"}
                               << QStringLiteral("Довідник економічних показників за країнами")
                               << QStringLiteral("Курси валют Європейського центрального банку (до євро)")
                               << QStringLiteral("Список порожній: видаляти нічого")
                               << QStringLiteral("Немає сторінок довідки");
}

void TestWindowLanguages::everyTextFollowsTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, buttons);
    QFETCH(QString, noSkin);
    QFETCH(QString, load);
    QFETCH(QString, countryRow);
    QFETCH(QStringList, keyPrompt);
    QFETCH(QString, about);
    QFETCH(QString, ecb);
    QFETCH(QString, emptyList);
    QFETCH(QString, noHelp);
    // The language is chosen before any text is read, so every comparison sees the texts after the
    // switch.
    choose(language);

    // Qt's own texts: the buttons of a message box made now.
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    // The loop order matches the buttons column; '&' is removed because the mnemonic marker would
    // make "&Yes" differ from "Yes".
    QStringList shown;
    for (const QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
        shown << box.button(button)->text().remove(u'&');
    QCOMPARE(shown, buttons);

    // "No skin" shows in the language, and stays the name stored.
    QComboBox *skins = window().cxBarEditItem2;
    // The no-skin entry is the selector's last item: its shown text is translated while its data
    // stays "No skin", so the stored skin name is the same in every language.
    const int noSkinItem = skins->count() - 1;
    QCOMPARE(skins->itemText(noSkinItem), noSkin);
    QCOMPARE(skins->itemData(noSkinItem).toString(), QStringLiteral("No skin"));

    // The country dialog already exists, so its action text and row header must have been
    // retranslated in place by the language switch.
    TCountryEdtFrm *countryDialog = window().dialogs()->CountryEdtFrm;
    QCOMPARE(countryDialog->findChild<QAction *>(QStringLiteral("actLoadFlag"))->text(), load);
    QCOMPARE(countryDialog->cxDBVerticalGrid1->verticalHeaderItem(0)->text(), countryRow);

    // Makes the next input box answer Cancel without waiting, and records its caption and prompt;
    // after the cancel, developer mode stays off.
    InputBox::setNextCancel();
    window().ShowDev(true);
    QCOMPARE((QStringList{InputBox::lastCaption(), InputBox::lastPrompt()}), keyPrompt);
    QVERIFY(!window().IsDevMode());

    // run returns a text that must contain the about text; on failure the last message box text is
    // printed to show what appeared instead.
    QVERIFY2(m_fixture->run("dxBarButton30").contains(about), qPrintable(MessageBox::lastText()));
    // MenuMnemonics::plain strips the menu text's mnemonic markers before it is compared with the
    // plain expected text.
    QCOMPARE(MenuMnemonics::plain(window().findChild<QAction *>(QStringLiteral("dxBarButton33"))->text()), ecb);
    // Delete of an empty list asked from another kind (the shown kind's is disabled).
    window().findChild<QRadioButton *>(QStringLiteral("cxRadioButton1"))->setChecked(true);
    // The whole text returned by run must be the empty-list message, with nothing added around it.
    QCOMPARE(m_fixture->run("dxBarButton11"), emptyList);

    // The help pages gone: the message says so in the language.
    QDir program(m_fixture->store().programFolder());
    // The help folder is renamed away so the help action finds no pages.
    QVERIFY(program.rename(QStringLiteral("help"), QStringLiteral("help.away")));
    const QString helpMessage = m_fixture->run("dxBarButton5");
    // The folder is renamed back before the message is checked, so a failing check does not leave
    // the help pages missing for the later rows.
    QVERIFY(program.rename(QStringLiteral("help.away"), QStringLiteral("help")));
    QVERIFY2(helpMessage.startsWith(noHelp), qPrintable(helpMessage));
}

// Uses the same four language rows, with no expected texts, because the names are compared with
// the window's own captions.
void TestWindowLanguages::everyControlHasAName_data()
{
    languages();
}

// What the accessibility bus reads: every control that takes the focus, in the window
// and in every dialog, has a name, and the names follow the language.
void TestWindowLanguages::everyControlHasAName()
{
    QFETCH(QString, language);
    choose(language);
    QStringList unnamed;
    // Walks every widget of the main window; widgets that take no focus, labels, and a parent's
    // focus proxy are skipped, and the rest need a readable name.
    for (QWidget *widget : window().findChildren<QWidget *>()) {
        // A control's inner editor is reached through the control (its focus proxy).
        if (widget->focusPolicy() == Qt::NoFocus || qobject_cast<QLabel *>(widget)
            || (widget->parentWidget() && widget->parentWidget()->focusProxy() == widget))
            continue;
        // Nameless controls are collected as window name/object name class, so one failure lists
        // every one of them rather than only the first.
        if (AccessibleNames::readName(widget).isEmpty())
            unnamed << widget->window()->objectName() + u'/' + widget->objectName() + u' ' + QString::fromLatin1(widget->metaObject()->className());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));

    // The grids by their kind, the selectors by their labels, in the language.
    QCOMPARE(AccessibleNames::readName(window().cxGrid1DBTableView2), window().cxRadioButton1->text());
    QCOMPARE(AccessibleNames::readName(window().cxGrid1DBTableView1),
             window().findChild<QRadioButton *>(QStringLiteral("cxRadioButton6"))->text());
    // labelText must give the text of the caption label placed beside the selector, so the name
    // changes together with that label.
    QCOMPARE(AccessibleNames::labelText(window().cxImageComboBox1), window().cxLabel8->text());
    QCOMPARE(AccessibleNames::labelText(window().cxBarEditItem1), window().cxBarEditItem1Caption->text());
    // The date editor inside Panel2 is named with the localizer's String.QuickSearch text in the
    // current language.
    QCOMPARE(AccessibleNames::readName(
                 window().findChild<QWidget *>(QStringLiteral("Panel2"))->findChild<QWidget *>(QStringLiteral("cxDateEdit1"))),
             window().localizer()->GetValueEx(QStringLiteral("String.QuickSearch"), true));
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestWindowLanguages)
#include "tst_WindowLanguages.moc"
