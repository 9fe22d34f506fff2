// The skin installer and the README's one command: skins copied into the user's skins
// folder and registered, so the program lists and loads them; nothing half installed.
#include "platform/Registry.h"
#include "tests/support/SkinFixtures.h"
#include "settings/SkinLoader.h"
#include "settings/SkinsRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace SkinFixtures;

namespace {

// Outcome of one child process; exitCode stays -1 after a timeout or an abnormal exit.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // After one minute without finishing, it returns the default Run: exit code -1 and empty
    // output.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The skin names in the order ListSkins gives them.
QStringList listed()
{
    QStringList items;
    ListSkins(items);
    return items;
}

} // namespace

class TestSkinInstaller : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void scriptInstallsTheShippedSkins();
    void installingAgainReplaces();
    void aBrokenFileInstallsNothing_data();
    void aBrokenFileInstallsNothing();
    void uninstall();
    void packRefusesABrokenSkin();

private:
    std::unique_ptr<SkinEnvironment> m_env;
};

void TestSkinInstaller::init()
{
    // The old environment is destroyed before the new one is built; a plain assignment would build
    // the new one while the old one still exists.
    m_env.reset();
    m_env = std::make_unique<SkinEnvironment>();
    QVERIFY(m_env->isValid());
}

void TestSkinInstaller::scriptInstallsTheShippedSkins()
{
    // Runs the shipped script through bash, with the build directory as its only argument.
    const Run result = run(QStringLiteral("bash"),
                           {qEnvironmentVariable("TESSARAN_SOURCE_DIR") + QStringLiteral("/tools/install-skins.sh"),
                            QStringLiteral(BUILD_DIR)});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.out.contains(QStringLiteral("Installed the skin \"High contrast\"")));
    // The three shipped skins, plus the "No skin" entry.
    QCOMPARE(listed(), (QStringList{QStringLiteral("Blue"), QStringLiteral("Dark"), QStringLiteral("High contrast"),
                                    QStringLiteral("No skin")}));
    // File names have no space (HighContrast.rcc), even though the listed name is "High contrast".
    for (const QString &file : {QStringLiteral("Blue.rcc"), QStringLiteral("Dark.rcc"), QStringLiteral("HighContrast.rcc")})
        QVERIFY(QFileInfo(QDir(m_env->userSkins()).filePath(file)).isFile());

    SkinLoader loader;
    // Each installed skin must load as Skinned with an empty problem text.
    for (const QString &name : {QStringLiteral("Blue"), QStringLiteral("Dark"), QStringLiteral("High contrast")}) {
        const SkinChoice choice = loader.load(name);
        QCOMPARE(choice.problem.text(), QString());
        QCOMPARE(choice.look, SkinChoice::Look::Skinned);
    }
}

void TestSkinInstaller::installingAgainReplaces()
{
    QTemporaryDir sources;
    const QString file = sources.filePath(QStringLiteral("Mine.rcc"));
    // The same path is written twice, the second time with #222222, and installed after each
    // write.
    for (const QString &colour : {QStringLiteral("#111111"), QStringLiteral("#222222")}) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(skinLibrary(skinData(QStringLiteral("Mine"), colour, {})));
        out.close();
        QCOMPARE(run(QStringLiteral(SKIN_INSTALLER), {QStringLiteral("install"), file}).exitCode, 0);
    }
    // "Mine" is listed only once, and the loaded Window colour comes from the second install: 0x22
    // in each channel.
    QCOMPARE(listed(), (QStringList{QStringLiteral("Mine"), QStringLiteral("No skin")}));
    SkinLoader loader;
    QCOMPARE(loader.load(QStringLiteral("Mine")).skin.palette.color(QPalette::Window), QColor(0x22, 0x22, 0x22));
}

void TestSkinInstaller::aBrokenFileInstallsNothing_data()
{
    // Each row gives broken file bytes and a piece of text the installer's error output must
    // contain.
    QTest::addColumn<QByteArray>("broken");
    QTest::addColumn<QString>("fault");
    QTest::newRow("no start bytes") << skinLibrary("nothing here") << QStringLiteral("no skin data");
    QTest::newRow("no resource") << resourceFile({{QStringLiteral("x"), "y"}}) << QStringLiteral("/DXSKINS/SKIN");
    QTest::newRow("not a resource file") << QByteArray("text") << QStringLiteral("no skin library");
}

void TestSkinInstaller::aBrokenFileInstallsNothing()
{
    QFETCH(QByteArray, broken);
    QFETCH(QString, fault);
    QTemporaryDir sources;
    QFile out(sources.filePath(QStringLiteral("Broken.rcc")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(broken);
    out.close();

    // A good Blue.rcc comes before the broken file, so the test shows that the good one is not
    // installed either: all or nothing.
    const Run result = run(QStringLiteral(SKIN_INSTALLER),
                           {QStringLiteral("install"), shippedSkin(QStringLiteral("Blue.rcc")), out.fileName()});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(fault) && result.err.contains(QStringLiteral("Broken.rcc")), qPrintable(result.err));
    // Only "No skin" is listed and no Blue.rcc was copied into the user's folder.
    QCOMPARE(listed(), QStringList{QStringLiteral("No skin")});
    QVERIFY(!QFileInfo::exists(QDir(m_env->userSkins()).filePath(QStringLiteral("Blue.rcc"))));
}

void TestSkinInstaller::uninstall()
{
    QCOMPARE(run(QStringLiteral(SKIN_INSTALLER),
                 {QStringLiteral("install"), shippedSkin(QStringLiteral("Blue.rcc")), shippedSkin(QStringLiteral("Dark.rcc"))})
                 .exitCode,
             0);
    // Uninstalling goes by the skin's registered name, not its file name.
    QCOMPARE(run(QStringLiteral(SKIN_INSTALLER), {QStringLiteral("uninstall"), QStringLiteral("Blue")}).exitCode, 0);
    QCOMPARE(listed(), (QStringList{QStringLiteral("Dark"), QStringLiteral("No skin")}));
    QVERIFY(!QFileInfo::exists(QDir(m_env->userSkins()).filePath(QStringLiteral("Blue.rcc"))));
    QVERIFY(QFileInfo::exists(QDir(m_env->userSkins()).filePath(QStringLiteral("Dark.rcc"))));
    // Uninstalling the same name a second time fails with exit code 1.
    const Run again = run(QStringLiteral(SKIN_INSTALLER), {QStringLiteral("uninstall"), QStringLiteral("Blue")});
    QCOMPARE(again.exitCode, 1);
    QVERIFY(again.err.contains(QStringLiteral("No skin \"Blue\" is registered")));
}

void TestSkinInstaller::packRefusesABrokenSkin()
{
    QTemporaryDir folder;
    QFile ini(folder.filePath(QStringLiteral("skin.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The ini file is complete; the style sheet below lacks its closing brace.
    ini.write("[Skin]\nName=Broken\n[Palette]\nWindow=#000000\n");
    ini.close();
    QFile sheet(folder.filePath(QStringLiteral("style.qss")));
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write("QLabel { color: red;\n");
    sheet.close();
    const QString output = folder.filePath(QStringLiteral("SKIN"));
    const Run result = run(QStringLiteral(SKIN_INSTALLER), {QStringLiteral("pack"), folder.path(), output});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("style sheet")), qPrintable(result.err));
    // A failed pack leaves no output file behind.
    QVERIFY(!QFileInfo::exists(output));
}

QTEST_GUILESS_MAIN(TestSkinInstaller)
#include "tst_SkinInstaller.moc"
