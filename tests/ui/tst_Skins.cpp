// Skins on real widgets: the whole program's look switched at once, the start-up look
// given back exactly, failures shown without leaving the program half styled, and the
// skin selector with the stored setting.
#include "tests/ui/AppLook.h"
#include "tests/support/SkinFixtures.h"
#include "platform/TessaranError.h"
#include "ui/skins/SkinController.h"
#include "ui/skins/SkinSelector.h"
#include "ui/skins/SkinSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace SkinFixtures;

namespace {

// A dialog that is open while the look changes, with a framed group box.
class OpenDialog
{
public:
    // The dialog is shown in the constructor, so it is already open when a test changes the look.
    OpenDialog()
    {
        m_dialog.setObjectName(QStringLiteral("openDialog"));
        auto *layout = new QVBoxLayout(&m_dialog);
        m_group = new QGroupBox(QStringLiteral("Group"), &m_dialog);
        m_group->setMinimumSize(120, 80);
        layout->addWidget(m_group);
        m_dialog.show();
    }
    QDialog &dialog() { return m_dialog; }
    // The colour drawn at the middle of the dialog's left edge, and of the group's.
    QColor background() { return drawnBackground(m_dialog); }
    QColor groupFrame()
    {
        QCoreApplication::sendPostedEvents();
        // Samples column 0 at three quarters of the group's height, on the left edge well below
        // the title.
        return m_group->grab().toImage().pixelColor(0, m_group->height() * 3 / 4);
    }

private:
    QDialog m_dialog;
    QGroupBox *m_group = nullptr;
};

// Turns a thrown TessaranError into its message and returns an empty string when ApplySkin returns
// normally; other exception types pass through.
QString appliedProblem(const QString &name)
{
    try {
        ApplySkin(name);
    } catch (const TessaranError &error) {
        return error.message();
    }
    return QString();
}

// A valid sheet that draws the group box border in #00FF00, used by the skins the tests build.
const QByteArray goodSheet = "QGroupBox { border: 1px solid #00FF00; margin-top: 1em; }\n";

} // namespace

class TestSkins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shippedSkinChangesEveryWindow_data();
    void shippedSkinChangesEveryWindow();
    void noSkinGivesTheStartupLookBack();
    void skinAfterSkin();
    void failures_data();
    void failures();
    void sameSkinTwice();
    void emptyNameChangesNothing();
    void createSkinControllerSetsTheStartupLook();
    void freeSkinSupportUnregisters();

    void selectorListsRegisteredSkinsThenNoSkin();
    void selectorAppliesWhatIsPicked();
    void selectorShowsFailures();
    void storedSkinAtFirstActivation_data();
    void storedSkinAtFirstActivation();

private:
    std::unique_ptr<SkinEnvironment> m_env;
    AppLook m_startup;
};

void TestSkins::initTestCase()
{
    // Stands in for a platform style other than Fusion, so that the style's change shows.
    QApplication::setStyle(QStringLiteral("Windows"));
    // Taken once, so every row can compare against the look the program had before any skin.
    m_startup = AppLook::now();
    QCOMPARE(m_startup.style, QStringLiteral("windows"));
}

void TestSkins::init()
{
    m_env = std::make_unique<SkinEnvironment>();
    QVERIFY(m_env->isValid());
    // Each row creates the controller anew, and the look must then equal the start-up look.
    CreateSkinController();
    QVERIFY(AppLook::now() == m_startup);
}

void TestSkins::cleanup()
{
    // The start-up look is restored before support is freed, so rows cannot leak a skin into each
    // other.
    if (SkinController *controller = skinController())
        controller->setStartupLook();
    FreeSkinSupport();
    m_env.reset();
}

void TestSkins::shippedSkinChangesEveryWindow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("groupFrame");
    // Each row gives the Window colour and the group frame colour expected on screen for one
    // shipped skin.
    QTest::newRow("Blue") << QStringLiteral("Blue.rcc") << QStringLiteral("Blue") << QColor::fromRgb(0xD6E5F5) << QColor::fromRgb(0x6F9DD9);
    QTest::newRow("Dark") << QStringLiteral("Dark.rcc") << QStringLiteral("Dark") << QColor::fromRgb(0x2B2D30) << QColor::fromRgb(0x4E5157);
    QTest::newRow("High contrast") << QStringLiteral("HighContrast.rcc") << QStringLiteral("High contrast")
                                   << QColor::fromRgb(0x000000) << QColor::fromRgb(0xFFFFFF);
}

void TestSkins::shippedSkinChangesEveryWindow()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QColor, window);
    QFETCH(QColor, groupFrame);
    m_env->install(name, file, shippedSkinBytes(file));

    OpenDialog open;
    // The dialog must differ from the skin's colour before the skin is applied, so the later match
    // proves the change.
    QVERIFY(open.background() != window);
    ApplySkin(name);

    // The sheet's style draws over Fusion (skinAfterSkin sees Fusion without a sheet).
    QVERIFY(QApplication::style()->inherits("QStyleSheetStyle"));
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("QMenuBar")));
    QCOMPARE(QApplication::palette().color(QPalette::Window), window);
    // Both the palette of the already open dialog and the pixels it draws must follow the skin.
    QCOMPARE(open.dialog().palette().color(QPalette::Window), window);
    QCOMPARE(open.background(), window);
    QCOMPARE(open.groupFrame(), groupFrame);
    // A dialog opened later has the skin too.
    OpenDialog later;
    QCOMPARE(later.background(), window);
}

void TestSkins::noSkinGivesTheStartupLookBack()
{
    m_env->install(QStringLiteral("Green"), QStringLiteral("g.rcc"),
                   skinLibrary(skinData(QStringLiteral("Green"), QStringLiteral("#00AA00"), goodSheet)));
    OpenDialog open;
    const QColor before = open.background();
    ApplySkin(QStringLiteral("Green"));
    QCOMPARE(open.background(), QColor::fromRgb(0x00AA00));

    // "No skin" applies without a problem and gives back the start-up look; the resource path then
    // no longer existing shows the skin library was unregistered.
    QCOMPARE(appliedProblem(QStringLiteral("No skin")), QString());
    QVERIFY(AppLook::now() == m_startup);
    QCOMPARE(open.background(), before);
    QCOMPARE(open.dialog().style()->name(), m_startup.style);
    QVERIFY(!QFileInfo::exists(QStringLiteral(":/skin/DXSKINS/SKIN")));
}

// Roles a skin leaves out are Fusion's own, not the previous skin's.
void TestSkins::skinAfterSkin()
{
    m_env->install(QStringLiteral("One"), QStringLiteral("1.rcc"),
                   skinLibrary(SkinData::signature() + "[Skin]\nName=One\n[Palette]\nWindow=#111111\nBase=#222222\n[StyleSheet]\n"));
    m_env->install(QStringLiteral("Two"), QStringLiteral("2.rcc"),
                   skinLibrary(skinData(QStringLiteral("Two"), QStringLiteral("#333333"), goodSheet)));
    ApplySkin(QStringLiteral("One"));
    // With an empty sheet the style is plain Fusion, not the style sheet's style.
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    QCOMPARE(QApplication::palette().color(QPalette::Base), QColor::fromRgb(0x222222));
    ApplySkin(QStringLiteral("Two"));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor::fromRgb(0x333333));
    // A separate Fusion style, made only to read its standard palette and deleted with the
    // pointer.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QCOMPARE(QApplication::palette().color(QPalette::Base), fusion->standardPalette().color(QPalette::Base));
    QCOMPARE(qApp->styleSheet(), QString::fromUtf8(goodSheet));
}

// Each case starts on a sound skin ("Good"), then asks for the skin "Case".
void TestSkins::failures_data()
{
    QTest::addColumn<std::function<void(SkinEnvironment &)>>("setUp");
    QTest::addColumn<bool>("startupLook"); // false: the look stays as it was
    QTest::addColumn<QString>("reason");   // part of the message; empty: no message

    using Env = SkinEnvironment;
    const QString name = QStringLiteral("Case");
    // The first four rows fail before any skin data is read and expect the start-up look with the
    // library unregistered; the last four expect the Good skin kept and its library still
    // registered.
    QTest::newRow("unregistered name") << std::function<void(Env &)>([](Env &) {}) << true << QString();
    QTest::newRow("missing file") << std::function<void(Env &)>([=](Env &env) { env.registerSkin(name, QStringLiteral("none.rcc")); })
                                  << true << QStringLiteral("none.rcc");
    QTest::newRow("file without the resource") << std::function<void(Env &)>([=](Env &env) {
        env.install(name, QStringLiteral("c.rcc"), resourceFile({{QStringLiteral("DXSKINS/Skin2"), skinData(name, "#000000", {})}}));
    }) << true << QStringLiteral("/DXSKINS/SKIN");
    QTest::newRow("not a skin library") << std::function<void(Env &)>([=](Env &env) {
        // A file of arbitrary bytes that is no skin library.
        env.install(name, QStringLiteral("c.rcc"), QByteArray(300, '\x06'));
    }) << true << QStringLiteral("no skin library");
    QTest::newRow("data without the start bytes") << std::function<void(Env &)>([=](Env &env) {
        env.install(name, QStringLiteral("c.rcc"), skinLibrary(QByteArray(4000, 'x')));
    }) << false << QStringLiteral("no skin data");
    QTest::newRow("broken sheet") << std::function<void(Env &)>([=](Env &env) {
        env.install(name, QStringLiteral("c.rcc"), skinLibrary(skinData(name, "#FF0000", "QDialog { background: red")));
    }) << false << QStringLiteral("style sheet");
    QTest::newRow("broken palette") << std::function<void(Env &)>([=](Env &env) {
        // "#FF00" has four hex digits and is not a colour.
        env.install(name, QStringLiteral("c.rcc"), skinLibrary(skinData(name, "#FF00", goodSheet)));
    }) << false << QStringLiteral("not a colour");
    QTest::newRow("truncated file") << std::function<void(Env &)>([=](Env &env) {
        const QByteArray sound = skinLibrary(skinData(name, "#FF0000", goodSheet));
        // Only the first half of an otherwise sound library.
        env.install(name, QStringLiteral("c.rcc"), sound.left(sound.size() / 2));
    }) << false << QStringLiteral("damaged");
}

void TestSkins::failures()
{
    QFETCH(std::function<void(SkinEnvironment &)>, setUp);
    QFETCH(bool, startupLook);
    QFETCH(QString, reason);
    m_env->install(QStringLiteral("Good"), QStringLiteral("good.rcc"),
                   skinLibrary(skinData(QStringLiteral("Good"), QStringLiteral("#00AA00"), goodSheet)));
    // The case's files are put in place before Good is applied, so Good is the look in force when
    // "Case" is asked.
    setUp(*m_env);
    OpenDialog open;
    ApplySkin(QStringLiteral("Good"));
    const AppLook skinned = AppLook::now();

    const QString problem = appliedProblem(QStringLiteral("Case"));
    // An empty reason is contained in any message, so the next check is what requires the message
    // to be empty exactly when no reason is given.
    QVERIFY2(problem.contains(reason), qPrintable(problem));
    QCOMPARE(problem.isEmpty(), reason.isEmpty());
    if (!reason.isEmpty())
        QVERIFY2(problem.contains(QStringLiteral("\"Case\"")), qPrintable(problem));
    QVERIFY(AppLook::now() == (startupLook ? m_startup : skinned));
    QCOMPARE(open.background(), startupLook ? m_startup.palette.color(QPalette::Window) : QColor::fromRgb(0x00AA00));
    QCOMPARE(QFileInfo::exists(QStringLiteral(":/skin/DXSKINS/SKIN")), !startupLook);
}

void TestSkins::sameSkinTwice()
{
    m_env->install(QStringLiteral("Blue"), QStringLiteral("Blue.rcc"), shippedSkinBytes(QStringLiteral("Blue.rcc")));
    // Applying the same skin twice must give no problem and the same look.
    QCOMPARE(appliedProblem(QStringLiteral("Blue")), QString());
    const AppLook first = AppLook::now();
    QCOMPARE(appliedProblem(QStringLiteral("Blue")), QString());
    QVERIFY(AppLook::now() == first);
    // One release leaves nothing registered: the library was not registered a second time.
    ApplySkin(QStringLiteral("No skin"));
    QVERIFY(!QFileInfo::exists(QStringLiteral(":/skin/DXSKINS/SKIN")));
}

void TestSkins::emptyNameChangesNothing()
{
    m_env->install(QStringLiteral("Green"), QStringLiteral("g.rcc"),
                   skinLibrary(skinData(QStringLiteral("Green"), QStringLiteral("#00AA00"), goodSheet)));
    ApplySkin(QStringLiteral("Green"));
    const AppLook skinned = AppLook::now();
    // An empty name must leave the skin in force as it was.
    ApplySkin(QString());
    QVERIFY(AppLook::now() == skinned);
}

void TestSkins::createSkinControllerSetsTheStartupLook()
{
    m_env->install(QStringLiteral("Green"), QStringLiteral("g.rcc"),
                   skinLibrary(skinData(QStringLiteral("Green"), QStringLiteral("#00AA00"), goodSheet)));
    ApplySkin(QStringLiteral("Green"));
    QVERIFY(!(AppLook::now() == m_startup));
    // Creating the controller gives back the start-up look even while a skin is applied; the
    // controller is named "SkinController" and parented to the application.
    CreateSkinController();
    QVERIFY(AppLook::now() == m_startup);
    QCOMPARE(skinController()->objectName(), QStringLiteral("SkinController"));
    QCOMPARE(skinController()->parent(), qApp);
}

void TestSkins::freeSkinSupportUnregisters()
{
    m_env->install(QStringLiteral("Green"), QStringLiteral("g.rcc"),
                   skinLibrary(skinData(QStringLiteral("Green"), QStringLiteral("#00AA00"), goodSheet)));
    ApplySkin(QStringLiteral("Green"));
    QVERIFY(QFileInfo::exists(QStringLiteral(":/skin/DXSKINS/SKIN")));
    // Freeing support removes the controller and unregisters the library, but the palette on
    // screen keeps the skin.
    FreeSkinSupport();
    QVERIFY(!skinController());
    QVERIFY(!QFileInfo::exists(QStringLiteral(":/skin/DXSKINS/SKIN")));
    // The look on screen stays until the program ends.
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor::fromRgb(0x00AA00));
    // An automation run applies skins without CreateSkinController; its start-up style is
    // the one in use at the first call.
    QApplication::setStyle(m_startup.style);
    // The application is set back to the start-up look by hand so that ApplySkin, without a
    // controller, creates one that records this style as its start-up style.
    QApplication::setPalette(QPalette());
    qApp->setStyleSheet(QString());
    ApplySkin(QStringLiteral("Green"));
    QCOMPARE(skinController()->startupStyle(), m_startup.style);
}

void TestSkins::selectorListsRegisteredSkinsThenNoSkin()
{
    m_env->registerSkin(QStringLiteral("Zeta"), QStringLiteral("z.rcc"));
    m_env->registerSkin(QStringLiteral("Alpha"), QStringLiteral("a.rcc"));
    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    // Building the selector replaces the stale item, lists registered names in registration order
    // (Zeta before Alpha, not sorted) and then "No skin", selects nothing and applies nothing; any
    // reported error fails the test.
    SkinSelector selector(&combo, [](const TessaranError &error) { QFAIL(qPrintable(error.message())); });
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.itemText(0), QStringLiteral("Zeta"));
    QCOMPARE(combo.itemText(1), QStringLiteral("Alpha"));
    QCOMPARE(combo.itemText(2), QStringLiteral("No skin"));
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(selector.value(), QString());
    QVERIFY(AppLook::now() == m_startup);
}

void TestSkins::selectorAppliesWhatIsPicked()
{
    m_env->install(QStringLiteral("Green"), QStringLiteral("g.rcc"),
                   skinLibrary(skinData(QStringLiteral("Green"), QStringLiteral("#00AA00"), goodSheet)));
    QComboBox combo;
    QStringList errors;
    SkinSelector selector(&combo, [&](const TessaranError &error) { errors.append(error.message()); });
    combo.show();
    // Key_Down on a combo with nothing selected picks the first item, and the selector applies it;
    // the next Down picks "No skin" and the start-up look returns.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(selector.value(), QStringLiteral("Green"));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor::fromRgb(0x00AA00));
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(selector.value(), QStringLiteral("No skin"));
    QVERIFY(AppLook::now() == m_startup);
    QCOMPARE(errors, QStringList());
}

void TestSkins::selectorShowsFailures()
{
    m_env->install(QStringLiteral("Green"), QStringLiteral("g.rcc"),
                   skinLibrary(skinData(QStringLiteral("Green"), QStringLiteral("#00AA00"), goodSheet)));
    m_env->install(QStringLiteral("Broken"), QStringLiteral("b.rcc"), skinLibrary("no start bytes"));
    QComboBox combo;
    QStringList errors;
    SkinSelector selector(&combo, [&](const TessaranError &error) { errors.append(error.message()); });
    combo.setCurrentIndex(0);
    // The change handler is called directly after each index change; only Broken reports an error,
    // and Green's look stays.
    selector.dxBarCombo1Change();
    combo.setCurrentIndex(1);
    selector.dxBarCombo1Change();
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains(QStringLiteral("\"Broken\"")));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor::fromRgb(0x00AA00));
}

void TestSkins::storedSkinAtFirstActivation_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selectorText");
    QTest::addColumn<QColor>("window"); // invalid: the start-up look
    QTest::addColumn<int>("errors");
    // Stored names are matched regardless of letter case and shown in their registered spelling.
    // An empty or no longer registered name selects nothing and reports nothing. A registered skin
    // whose file is missing is still shown, reports one error and leaves the start-up look.
    QTest::newRow("a registered skin") << QStringLiteral("Dark") << QStringLiteral("Dark") << QColor::fromRgb(0x2B2D30) << 0;
    QTest::newRow("other letter case") << QStringLiteral("dARK") << QStringLiteral("Dark") << QColor::fromRgb(0x2B2D30) << 0;
    QTest::newRow("No skin") << QStringLiteral("No skin") << QStringLiteral("No skin") << QColor() << 0;
    QTest::newRow("empty") << QString() << QString() << QColor() << 0;
    QTest::newRow("no longer registered") << QStringLiteral("Gone") << QString() << QColor() << 0;
    QTest::newRow("registered, file missing") << QStringLiteral("Lost") << QStringLiteral("Lost") << QColor() << 1;
}

void TestSkins::storedSkinAtFirstActivation()
{
    QFETCH(QString, stored);
    QFETCH(QString, selectorText);
    QFETCH(QColor, window);
    QFETCH(int, errors);
    m_env->install(QStringLiteral("Dark"), QStringLiteral("Dark.rcc"), shippedSkinBytes(QStringLiteral("Dark.rcc")));
    m_env->registerSkin(QStringLiteral("Lost"), QStringLiteral("Lost.rcc"));

    QComboBox combo;
    QStringList shown;
    SkinSelector selector(&combo, [&](const TessaranError &error) { shown.append(error.message()); });
    // The stored value is applied the way it is at the first activation; the row then checks the
    // selector's text, the number of errors shown and the look.
    selector.applyStoredSkin(stored);
    QCOMPARE(selector.value(), selectorText);
    QCOMPARE(shown.size(), errors);
    if (window.isValid())
        QCOMPARE(QApplication::palette().color(QPalette::Window), window);
    else
        QVERIFY(AppLook::now() == m_startup);
}

QTEST_MAIN(TestSkins)
#include "tst_Skins.moc"
