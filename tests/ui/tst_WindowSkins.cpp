// Skins in the main window over a real store: the File menu's skin selector, the whole
// program (the window, its edit dialogs, the update options dialog) following a choice,
// "No skin", the stored skin at the first show only (in a normal and an automation start),
// the choice stored at closing, and a skin that cannot be had.
#include "tests/ui/AppLook.h"
#include "ui/MainWindow.h"
#include "ui/widgets/MessageBox.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/StoreFixture.h"
#include "plugins/dialog/TUpdateOptFrm.h"
#include "ui/skins/SkinController.h"
#include "ui/skins/SkinSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QTableView>
#include <QWidgetAction>
#include <QtTest>

#include <memory>

using namespace SkinFixtures;

namespace {

const QColor blueWindow = QColor::fromRgb(0xD6E5F5);
const QColor darkWindow = QColor::fromRgb(0x2B2D30);

} // namespace

class WindowSkinsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void fileMenuListsRegisteredSkinsThenNoSkin();
    void choiceReachesEveryWindowAndDialog_data();
    void choiceReachesEveryWindowAndDialog();
    void noSkinGivesTheStartupLookBack();
    void storedSkinAtTheFirstShowOnly_data();
    void storedSkinAtTheFirstShowOnly();
    void closingStoresTheChosenSkin_data();
    void closingStoresTheChosenSkin();
    void brokenSkinShowsOneMessageAndKeepsTheLook();

private:
    // A new main window over the store with `storedSkin` as the setting Skin, not shown yet.
    void makeWindow(const QString &storedSkin, bool automation = false);
    void showWindow();
    QComboBox *selector() { return m_window->findChild<QComboBox *>(QStringLiteral("cxBarEditItem2")); }
    // Picks `name` in the skin selector as a person does in its list.
    void pick(const QString &name);

    AppLook m_startup;
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<SkinEnvironment> m_env;
    std::unique_ptr<TMainFrm> m_window;
};

void WindowSkinsTest::initTestCase()
{
    // Stands in for a platform style other than Fusion, so that the style's change shows.
    QApplication::setStyle(QStringLiteral("Windows"));
    m_startup = AppLook::now();
    m_store = std::make_unique<StoreFixture>();
    m_store->loadCountries({{"Russia", "RUB", 643, "Russian Ruble"}, {"United States", "USD", 840, "US Dollar"}});
}

void WindowSkinsTest::init()
{
    m_env = std::make_unique<SkinEnvironment>();
    QVERIFY(m_env->isValid());
    m_env->install(QStringLiteral("Blue"), QStringLiteral("Blue.rcc"), shippedSkinBytes(QStringLiteral("Blue.rcc")));
    m_env->install(QStringLiteral("Dark"), QStringLiteral("Dark.rcc"), shippedSkinBytes(QStringLiteral("Dark.rcc")));
    m_env->install(QStringLiteral("Broken"), QStringLiteral("Broken.rcc"), skinLibrary("no start bytes"));
    CreateSkinController();
    QVERIFY(AppLook::now() == m_startup);
}

void WindowSkinsTest::cleanup()
{
    m_window.reset();
    if (SkinController *controller = skinController())
        controller->setStartupLook();
    FreeSkinSupport();
    m_env.reset();
}

void WindowSkinsTest::cleanupTestCase()
{
    m_store.reset();
}

void WindowSkinsTest::makeWindow(const QString &storedSkin, bool automation)
{
    m_window = std::make_unique<TMainFrm>();
    m_window->setAutomationStart(automation);
    m_window->setDataModule(&m_store->dm());
    m_window->settings() = TessaranSettings::defaults();
    m_window->settings().Skin = storedSkin;
    m_window->ReloadCountryImageCombo();
}

void WindowSkinsTest::showWindow()
{
    m_window->setShown(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void WindowSkinsTest::pick(const QString &name)
{
    QComboBox *combo = selector();
    // Items are found by the skin's name: "No skin" shows in the window's language.
    const int item = combo->findData(name);
    QVERIFY2(item >= 0, qPrintable(name));
    // What the combo box does when an item of its list is clicked.
    combo->setCurrentIndex(item);
    emit combo->activated(item);
}

void WindowSkinsTest::fileMenuListsRegisteredSkinsThenNoSkin()
{
    makeWindow(QString());
    showWindow();
    QComboBox *combo = selector();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemData(i).toString();
    QCOMPARE(items, (QStringList{"Blue", "Dark", "Broken", "No skin"}));
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(combo->minimumWidth() >= 100);
    auto *file = m_window->findChild<QMenu *>(QStringLiteral("dxBarSubItem11"));
    QVERIFY(file);
    auto *action = m_window->findChild<QWidgetAction *>(QStringLiteral("cxBarEditItem2Action"));
    QVERIFY(action && file->actions().contains(action));
    QVERIFY(action->defaultWidget()->isAncestorOf(combo));
    QVERIFY(AppLook::now() == m_startup);
}

void WindowSkinsTest::choiceReachesEveryWindowAndDialog_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QColor>("window");
    QTest::newRow("Blue") << QStringLiteral("Blue") << blueWindow;
    QTest::newRow("Dark") << QStringLiteral("Dark") << darkWindow;
}

void WindowSkinsTest::choiceReachesEveryWindowAndDialog()
{
    QFETCH(QString, skin);
    QFETCH(QColor, window);
    makeWindow(QString());
    showWindow();
    auto *editDialog = m_window->findChild<QDialog *>(QStringLiteral("CountryEdtFrm"));
    QVERIFY(editDialog);
    editDialog->show();
    TUpdateOptFrm options(m_window.get());
    options.show();
    auto *grid = m_window->findChild<QTableView *>(QStringLiteral("cxGrid1DBTableView2"));
    QVERIFY(grid);
    QVERIFY(drawnBackground(*editDialog) != window);

    pick(skin);
    QCOMPARE(QApplication::palette().color(QPalette::Window), window);
    QVERIFY(QApplication::style()->inherits("QStyleSheetStyle"));
    QCOMPARE(drawnBackground(*m_window), window);
    QCOMPARE(drawnBackground(*editDialog), window);
    QCOMPARE(drawnBackground(options), window);
    // The grid takes the skin's colours and keeps its own for the unfocused selection.
    QCOMPARE(grid->palette().color(QPalette::Active, QPalette::Base), QApplication::palette().color(QPalette::Base));
    QCOMPARE(grid->palette().color(QPalette::Inactive, QPalette::Highlight), TMainFrm::cxStyle1Background());
    QCOMPARE(selector()->currentData().toString(), skin);
    editDialog->hide();
}

void WindowSkinsTest::noSkinGivesTheStartupLookBack()
{
    makeWindow(QString());
    showWindow();
    auto *editDialog = m_window->findChild<QDialog *>(QStringLiteral("CountryEdtFrm"));
    editDialog->show();
    auto *grid = m_window->findChild<QTableView *>(QStringLiteral("cxGrid1DBTableView2"));
    const QColor before = drawnBackground(*editDialog);
    const QPalette gridBefore = grid->palette();
    QCOMPARE(gridBefore.color(QPalette::Inactive, QPalette::Highlight), TMainFrm::cxStyle1Background());
    pick(QStringLiteral("Blue"));
    QCOMPARE(drawnBackground(*editDialog), blueWindow);

    pick(QStringLiteral("No skin"));
    QVERIFY(AppLook::now() == m_startup);
    QCOMPARE(drawnBackground(*editDialog), before);
    QCOMPARE(editDialog->style()->name(), m_startup.style);
    // The grid's own colours for the unfocused selection come back with the rest.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(grid->palette().color(QPalette::Inactive, QPalette::Highlight), TMainFrm::cxStyle1Background());
    QCOMPARE(grid->palette(), gridBefore);
    editDialog->hide();
}

void WindowSkinsTest::storedSkinAtTheFirstShowOnly_data()
{
    QTest::addColumn<bool>("automation");
    QTest::newRow("normal start") << false;
    // An automation start sets up no skin controller; a client shows the window.
    QTest::newRow("automation start") << true;
}

void WindowSkinsTest::storedSkinAtTheFirstShowOnly()
{
    QFETCH(bool, automation);
    if (automation)
        FreeSkinSupport();
    makeWindow(QStringLiteral("Dark"), automation);
    QVERIFY(AppLook::now() == m_startup);
    showWindow();
    QCOMPARE(QApplication::palette().color(QPalette::Window), darkWindow);
    QCOMPARE(drawnBackground(*m_window), darkWindow);
    QCOMPARE(selector()->currentData().toString(), QStringLiteral("Dark"));
    QCOMPARE(skinController()->startupStyle(), m_startup.style);

    // Later shows leave the look to the selector.
    pick(QStringLiteral("No skin"));
    m_window->setShown(false);
    m_window->settings().Skin = QStringLiteral("Blue");
    showWindow();
    QVERIFY(AppLook::now() == m_startup);
    QCOMPARE(selector()->currentData().toString(), QStringLiteral("No skin"));
}

void WindowSkinsTest::closingStoresTheChosenSkin_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("picked"); // empty: nothing picked
    QTest::addColumn<QString>("saved");
    QTest::newRow("picked") << QStringLiteral("Blue") << QStringLiteral("Dark") << QStringLiteral("Dark");
    QTest::newRow("No skin") << QStringLiteral("Blue") << QStringLiteral("No skin") << QStringLiteral("No skin");
    QTest::newRow("as stored") << QStringLiteral("dARK") << QString() << QStringLiteral("Dark");
    QTest::newRow("nothing stored") << QString() << QString() << QString();
}

void WindowSkinsTest::closingStoresTheChosenSkin()
{
    QFETCH(QString, stored);
    QFETCH(QString, picked);
    QFETCH(QString, saved);
    makeWindow(stored);
    showWindow();
    if (!picked.isEmpty())
        pick(picked);
    QSignalSpy closed(m_window.get(), &TMainFrm::closed);
    QVERIFY(m_window->close());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(LoadSettings().Skin, saved);
}

void WindowSkinsTest::brokenSkinShowsOneMessageAndKeepsTheLook()
{
    makeWindow(QString());
    showWindow();
    pick(QStringLiteral("Blue"));
    const AppLook blue = AppLook::now();
    const int asked = MessageBox::askedCount();

    MessageBox::setNextAnswer(QMessageBox::Ok);
    pick(QStringLiteral("Broken"));
    QCOMPARE(MessageBox::askedCount(), asked + 1);
    QVERIFY2(MessageBox::lastText().contains(QStringLiteral("\"Broken\"")), qPrintable(MessageBox::lastText()));
    QVERIFY(AppLook::now() == blue);
    QCOMPARE(drawnBackground(*m_window), blueWindow);
}

QTEST_MAIN(WindowSkinsTest)
#include "tst_WindowSkins.moc"
