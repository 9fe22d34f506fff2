// The widget-free half of skin support: registered skins, skin folders, resource files,
// skin data and the loader that turns a skin name into a checked skin.
#include "platform/Registry.h"
#include "settings/ResourceFileCheck.h"
#include "settings/SkinData.h"
#include "tests/support/SkinFixtures.h"
#include "settings/SkinLoader.h"
#include "settings/SkinsRegistry.h"
#include "settings/StyleSheetCheck.h"
#include "platform/TessaranError.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <functional>
#include <memory>

using namespace SkinFixtures;

// Registered so that Look and Verdict can serve as data columns.
Q_DECLARE_METATYPE(SkinChoice::Look)
Q_DECLARE_METATYPE(ResourceFileCheck::Verdict)

namespace {

// Where the SKIN entry of a registered skin library appears in Qt's resource tree. The tests treat
// its existence as the sign that a library is registered.
const QString skinResourcePath = QStringLiteral(":/skin/DXSKINS/SKIN");

// The registered skin data, or empty when no library is registered.
QByteArray registeredSkinData()
{
    QFile resource(skinResourcePath);
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

// Empty when the file cannot be opened, which shippedSkinsLoad checks for.
QByteArray readFile(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A well-formed one-rule sheet, shared by the sound skins below.
const QString goodSheet = QStringLiteral("QDialog { background: #102030; }\n");

} // namespace

class TestSkinFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void listSkins_data();
    void listSkins();
    void listingCreatesTheKey();
    void lookupLeavesAMissingKeyAlone();

    void skinStart_data();
    void skinStart();
    void signatureIsLengthSixAndDxSkin();

    void soundSkinData();
    void unreadableSkinData_data();
    void unreadableSkinData();
    void styleSheetsQtReads_data();
    void styleSheetsQtReads();

    void resourceFilesOfEveryVersion_data();
    void resourceFilesOfEveryVersion();
    void everyTruncationIsCaught();
    void notResourceFiles_data();
    void notResourceFiles();

    void loadByName_data();
    void loadByName();
    void userFolderBeforeSystemFolders();
    void failedSkinLeavesTheOneInUseRegistered_data();
    void failedSkinLeavesTheOneInUseRegistered();
    void sameSkinTwiceIsRegisteredOnce();
    void replacedFileIsReadAgain();
    void shippedSkinsLoad_data();
    void shippedSkinsLoad();

private:
    std::unique_ptr<SkinEnvironment> m_env;
};

void TestSkinFiles::init()
{
    // The old environment is destroyed before the new one is built. Assigning alone would
    // construct the new one while the old still exists, and destroy the old one only afterwards.
    m_env.reset();
    m_env = std::make_unique<SkinEnvironment>();
    QVERIFY(m_env->isValid());
}

// Registry fixture: (value name, type, data) in the order they are written.
void TestSkinFiles::listSkins_data()
{
    QTest::addColumn<QList<RegistryValue>>("values");
    QTest::addColumn<QStringList>("expected");

    // With nothing registered, the list holds only No skin, which comes last in every row.
    QTest::newRow("none") << QList<RegistryValue>{} << QStringList{QStringLiteral("No skin")};
    QTest::newRow("registry order, not sorted")
        << QList<RegistryValue>{RegistryValue::string(QStringLiteral("Zeta"), QStringLiteral("z.rcc")),
                                RegistryValue::string(QStringLiteral("Alpha"), QStringLiteral("a.rcc")),
                                RegistryValue::string(QStringLiteral("Mid"), QStringLiteral("m.rcc"))}
        << QStringList{QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mid"), QStringLiteral("No skin")};
    // The integer value is skipped, while the expandable string counts as a skin.
    QTest::newRow("only string values register")
        << QList<RegistryValue>{RegistryValue::string(QStringLiteral("Blue"), QStringLiteral("Blue.rcc")),
                                RegistryValue::integer(QStringLiteral("Count"), 3),
                                RegistryValue::expandString(QStringLiteral("Dark"), QStringLiteral("Dark.rcc"))}
        << QStringList{QStringLiteral("Blue"), QStringLiteral("Dark"), QStringLiteral("No skin")};
}

void TestSkinFiles::listSkins()
{
    QFETCH(QList<RegistryValue>, values);
    QFETCH(QStringList, expected);
    RegistryKey::currentUser(skinsKeyPath(), RegistryOpen::CreateIfMissing).writeValues(values);

    // Starts with an item that must disappear, which shows that ListSkins clears the list before
    // filling it.
    QStringList items{QStringLiteral("left over")};
    ListSkins(items);
    QCOMPARE(items, expected);
}

void TestSkinFiles::listingCreatesTheKey()
{
    // A fresh environment has no skins key. Listing must create it, unlike the lookup in the next
    // test.
    const RegistryKey key = RegistryKey::currentUser(skinsKeyPath());
    QVERIFY(!key.exists());
    QStringList items;
    ListSkins(items);
    QCOMPARE(items, QStringList{QStringLiteral("No skin")});
    QVERIFY(key.exists());
}

// Applying a skin reads the registry only: no lock, no write, no key made.
void TestSkinFiles::lookupLeavesAMissingKeyAlone()
{
    const RegistryKey key = RegistryKey::currentUser(skinsKeyPath());
    // Besides the key, the store file itself must still not exist after the lookup and the load.
    QCOMPARE(registeredSkinFile(QStringLiteral("Blue")), std::nullopt);
    SkinLoader loader;
    QCOMPARE(loader.load(QStringLiteral("No skin")).look, SkinChoice::Look::Startup);
    QVERIFY(!key.exists());
    QVERIFY(!QFileInfo::exists(Registry::currentUserFile()));
}

void TestSkinFiles::skinStart_data()
{
    QTest::addColumn<QByteArray>("resource");
    QTest::addColumn<qsizetype>("start");

    // The rows show that startIn compares only two bytes: the signature's first byte and the byte
    // four places on, which in the signature is the letter d.
    const QByteArray signature = SkinData::signature();
    QTest::newRow("at the start") << signature + "rest" << qsizetype(0);
    QTest::newRow("after other bytes") << QByteArray("MZ\x01\x02\x03", 5) + signature << qsizetype(5);
    QTest::newRow("first of two") << QByteArray("ab") + signature + signature << qsizetype(2);
    // The 6 sits at 1 and d at 1 + 4 = 5, the last byte, so 1 is found though the rest of the
    // signature is absent.
    QTest::newRow("6 and d four on are enough") << QByteArray("x\x06zzzd") << qsizetype(1);
    // The first 6 has z four places on. The second, at 6, would need a byte at 10, past the end of
    // this 10-byte string, so nothing is found.
    QTest::newRow("6 without d") << QByteArray("\x06zzzzz\x06zzz") << qsizetype(-1);
    // The 6 at 3 would need a byte at 7 in a 7-byte string.
    QTest::newRow("6 too near the end") << QByteArray("abc\x06zzz") << qsizetype(-1);
    QTest::newRow("empty") << QByteArray() << qsizetype(-1);
}

void TestSkinFiles::skinStart()
{
    QFETCH(QByteArray, resource);
    QFETCH(qsizetype, start);
    QCOMPARE(SkinData::startIn(resource), start);
}

void TestSkinFiles::signatureIsLengthSixAndDxSkin()
{
    // The four bytes 06 00 00 00 followed by the six letters dxSkin: ten bytes in all, the length
    // that head.mid(10) skips below.
    QCOMPARE(SkinData::signature(), QByteArray::fromHex("06000000") + QByteArray("dxSkin"));
}

void TestSkinFiles::soundSkinData()
{
    // Name is trimmed of its spaces and role names match in any case (window). Everything after
    // [StyleSheet] is the sheet, even a line that looks like an INI header.
    const QByteArray data = SkinData::signature()
                            + "; a comment\n[Skin]\nName = Plain \n[Palette]\nwindow=#102030\nButtonText=red\n"
                              "[Palette.Disabled]\nText=#808080\n[StyleSheet]\nQLabel { color: blue; }\n/* [Not INI] */\n";
    const SkinData skin = SkinData::read(data);
    QCOMPARE(skin.name, QStringLiteral("Plain"));
    QCOMPARE(skin.palette.color(QPalette::Active, QPalette::Window), QColor(0x10, 0x20, 0x30));
    // ButtonText, set under [Palette], shows in the Inactive group too, while Text is set only
    // under [Palette.Disabled].
    QCOMPARE(skin.palette.color(QPalette::Inactive, QPalette::ButtonText), QColor(Qt::red));
    QCOMPARE(skin.palette.color(QPalette::Disabled, QPalette::Text), QColor(0x80, 0x80, 0x80));
    // Only the roles the file names count as set. Base is never mentioned, and Text only for
    // Disabled, so neither is set for Active.
    QVERIFY(skin.palette.isBrushSet(QPalette::Active, QPalette::Window));
    QVERIFY(!skin.palette.isBrushSet(QPalette::Active, QPalette::Base));
    QVERIFY(!skin.palette.isBrushSet(QPalette::Active, QPalette::Text));
    QCOMPARE(skin.styleSheet, QStringLiteral("QLabel { color: blue; }\n/* [Not INI] */\n"));
}

void TestSkinFiles::unreadableSkinData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("fault");

    const QByteArray signature = SkinData::signature();
    const QByteArray head = signature + "[Skin]\nName=X\n[Palette]\nWindow=#FFFFFF\n";
    // Eleven bytes: the four length bytes, a word that differs from dxSkin in the case of one
    // letter, and a newline. They are followed by head's INI part, taken after its 10-byte
    // signature.
    QTest::newRow("other start") << QByteArray("\x06\x00\x00\x00" "dxSkiN\n", 11) + head.mid(10) + "[StyleSheet]\n"
                                 << QStringLiteral("signature");
    // The bytes FF and FE never occur in valid UTF-8.
    QTest::newRow("not UTF-8") << head + "[StyleSheet]\nQLabel { font-family: \"\xff\xfe\"; }" << QStringLiteral("UTF-8");
    QTest::newRow("no sheet section") << head << QStringLiteral("[StyleSheet]");
    // Cut inside a header, the file never reaches [StyleSheet], which is what the message names.
    QTest::newRow("cut in the INI part") << signature + "[Skin]\nName=X\n[Pal" << QStringLiteral("[StyleSheet]");
    QTest::newRow("no name") << signature + "[Palette]\nWindow=#FFFFFF\n[StyleSheet]\n" << QStringLiteral("Name=");
    QTest::newRow("no palette") << signature + "[Skin]\nName=X\n[StyleSheet]\n" << QStringLiteral("[Palette]");
    QTest::newRow("unknown role") << head + "Windo=#FFFFFF\n[StyleSheet]\n" << QStringLiteral("\"Windo\"");
    QTest::newRow("not a colour") << head + "Text=#GGHHII\n[StyleSheet]\n" << QStringLiteral("Text=#GGHHII");
    QTest::newRow("unknown group") << head + "[Palette.Pressed]\nText=#000000\n[StyleSheet]\n"
                                   << QStringLiteral("[Palette.Pressed]");
    QTest::newRow("block not closed") << head + "[StyleSheet]\nQLabel { color: red;\n" << QStringLiteral("not closed");
    // Line numbers count from the start of the sheet, not of the file: QMenu begins the sheet's
    // second line.
    QTest::newRow("cut in the sheet") << head + "[StyleSheet]\nQLabel { color: red; }\nQMenu { backgr"
                                      << QStringLiteral("line 2");
    QTest::newRow("no colon") << head + "[StyleSheet]\nQLabel { color red; }" << QStringLiteral("\"color red\"");
    QTest::newRow("no value") << head + "[StyleSheet]\nQLabel { color: ; }" << QStringLiteral("no value");
    // The stray } stands on the sheet's second line.
    QTest::newRow("stray brace") << head + "[StyleSheet]\nQLabel { color: red; }\n}\n" << QStringLiteral("line 2");
    QTest::newRow("nested block") << head + "[StyleSheet]\nQLabel { QMenu { color: red; } }" << QStringLiteral("inside");
    QTest::newRow("no selector") << head + "[StyleSheet]\n{ color: red; }" << QStringLiteral("selector");
    QTest::newRow("comment not closed") << head + "[StyleSheet]\nQLabel { color: red; } /* the end" << QStringLiteral("comment");
    QTest::newRow("quote not closed") << head + "[StyleSheet]\nQLabel { font-family: \"Tahoma; }" << QStringLiteral("quoted");
    QTest::newRow("parenthesis not closed")
        << head + "[StyleSheet]\nQMenuBar { background: qlineargradient(x1: 0, stop: 0 red; }" << QStringLiteral("\"(\"");
    QTest::newRow("bad property name") << head + "[StyleSheet]\nQLabel { co lor: red; }" << QStringLiteral("property name");
}

void TestSkinFiles::unreadableSkinData()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, fault);
    try {
        // read must throw; QFAIL marks the case where it returns.
        SkinData::read(data);
        QFAIL("read");
    } catch (const TessaranError &error) {
        QVERIFY2(error.message().contains(fault), qPrintable(error.message()));
    }
}

// What Qt reads as sound must pass: the shipped sheets are checked by shippedSkinsLoad.
void TestSkinFiles::styleSheetsQtReads_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("empty") << QString();
    QTest::newRow("last declaration without ;") << QStringLiteral("QLabel { color: red }");
    QTest::newRow("empty declarations") << QStringLiteral("QLabel { ; color: red;; }");
    // Braces and a semicolon inside quotes belong to the strings, not to the sheet's structure.
    QTest::newRow("braces in strings") << QStringLiteral("QLabel[text=\"{x}\"] { font-family: 'a;b}'; }");
    // The colon and semicolon sit inside url(), so neither ends the declaration.
    QTest::newRow("url with colon and semicolon") << QStringLiteral("QCheckBox::indicator { image: url(:/skin/a;b.png); }");
    // Comments may hold braces and semicolons, and may stand between selector, property and value.
    QTest::newRow("comments") << QStringLiteral("/* } { */ QLabel /* x */ { color: /* ; */ red; }");
    QTest::newRow("selector lists and states")
        << QStringLiteral("QPushButton:hover:!pressed, QComboBox::drop-down { border: 1px solid #000; }");
    QTest::newRow("vendor property") << QStringLiteral("QLabel { qproperty-alignment: AlignCenter; -x-y: 1; }");
}

void TestSkinFiles::styleSheetsQtReads()
{
    QFETCH(QString, sheet);
    QCOMPARE(StyleSheetCheck::problem(sheet), QString());
}

void TestSkinFiles::resourceFilesOfEveryVersion_data()
{
    QTest::addColumn<QStringList>("options");
    // The version 1 and 2 rows store files uncompressed. The version 3 rows leave compression on,
    // with zlib or rcc's default algorithm.
    QTest::newRow("version 1") << QStringList{QStringLiteral("--format-version"), QStringLiteral("1"), QStringLiteral("--no-compress")};
    QTest::newRow("version 2") << QStringList{QStringLiteral("--format-version"), QStringLiteral("2"), QStringLiteral("--no-compress")};
    QTest::newRow("version 3, zlib") << QStringList{QStringLiteral("--compress-algo"), QStringLiteral("zlib"),
                                                    QStringLiteral("--threshold"), QStringLiteral("0")};
    QTest::newRow("version 3, default compression") << QStringList{QStringLiteral("--threshold"), QStringLiteral("0")};
}

void TestSkinFiles::resourceFilesOfEveryVersion()
{
    QFETCH(QStringList, options);
    const QByteArray data = skinData(QStringLiteral("Versioned"), QStringLiteral("#123456"), goodSheet.repeated(20));
    // Besides the SKIN entry come two unrelated files, one of them two folders deep, so the check
    // walks a tree with several branches.
    const QByteArray file = resourceFile({{QStringLiteral("DXSKINS/SKIN"), data},
                                          {QStringLiteral("images/a.png"), QByteArray(100, 'a')},
                                          {QStringLiteral("other/deep/b.txt"), "b"}},
                                         options);
    QCOMPARE(ResourceFileCheck::check(file).verdict, ResourceFileCheck::Verdict::Sound);

    SkinLoader loader;
    const QString path = m_env->putFile(QStringLiteral("v.rcc"), file);
    // loadFile takes the path directly, without the registry. The registered data must equal the
    // bytes put in, whatever the format version and compression.
    const SkinChoice choice = loader.loadFile(QStringLiteral("Versioned"), path);
    QCOMPARE(choice.problem.text(), QString());
    QCOMPARE(choice.skin.name, QStringLiteral("Versioned"));
    QCOMPARE(registeredSkinData(), data);
}

void TestSkinFiles::everyTruncationIsCaught()
{
    const QByteArray file = skinLibrary(skinData(QStringLiteral("Cut"), QStringLiteral("#123456"), goodSheet));
    // Every prefix, from 0 bytes up to one byte short of the whole file, must be judged not sound
    // and come with a reason. The failing length is printed when one is not.
    for (qsizetype length = 0; length < file.size(); ++length) {
        const ResourceFileCheck::Result result = ResourceFileCheck::check(file.left(length));
        QVERIFY2(result.verdict != ResourceFileCheck::Verdict::Sound, qPrintable(QString::number(length)));
        QVERIFY(!result.reason.text().isEmpty());
    }
}

void TestSkinFiles::notResourceFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ResourceFileCheck::Verdict>("verdict");

    const QByteArray sound = skinLibrary(skinData(QStringLiteral("S"), QStringLiteral("#123456"), goodSheet));
    QByteArray version = sound;
    // Byte 7 ends the version field that follows the four-byte magic, so the version becomes 9.
    version[7] = 9;
    QByteArray flags = sound;
    // Byte 23 ends the flags field, which follows the tree, data and names offsets; 0x40 is a bit
    // the check does not accept.
    flags[23] = char(0x40);
    QByteArray tree = sound;
    // Byte 8 is the high byte of the tree offset, which now points past the end of the file. The
    // header is recognised, so the verdict is Damaged.
    tree[8] = char(0x7f);
    QTest::newRow("empty") << QByteArray() << ResourceFileCheck::Verdict::NotResource;
    QTest::newRow("text") << QByteArray("[Skin]\nName=Text\n") << ResourceFileCheck::Verdict::NotResource;
    QTest::newRow("shared library") << QByteArray("\x7f" "ELF\x02\x01\x01", 7) << ResourceFileCheck::Verdict::NotResource;
    QTest::newRow("unknown version") << version << ResourceFileCheck::Verdict::NotResource;
    QTest::newRow("unknown flags") << flags << ResourceFileCheck::Verdict::NotResource;
    QTest::newRow("tree beyond the end") << tree << ResourceFileCheck::Verdict::Damaged;
    // The four bytes alone mark a resource file, so what is missing after them makes the file
    // Damaged rather than not a resource.
    QTest::newRow("magic only") << QByteArray("qres") << ResourceFileCheck::Verdict::Damaged;
}

void TestSkinFiles::notResourceFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ResourceFileCheck::Verdict, verdict);
    QCOMPARE(ResourceFileCheck::check(bytes).verdict, verdict);
}

// Each case sets up the registry and the skins folders, then loads the skin "Case".
void TestSkinFiles::loadByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::function<void(SkinEnvironment &)>>("setUp");
    QTest::addColumn<SkinChoice::Look>("look");
    QTest::addColumn<QStringList>("problem"); // parts of the message; none: no message

    using Env = SkinEnvironment;
    using Look = SkinChoice::Look;
    const QString name = QStringLiteral("Case");
    const QByteArray sound = skinLibrary(skinData(name, QStringLiteral("#123456"), goodSheet));

    // An empty name leaves the look unchanged with no message. An unregistered name and No skin
    // give the startup look.
    QTest::newRow("empty name") << QString() << std::function<void(Env &)>([&](Env &) {}) << Look::Unchanged << QStringList{};
    QTest::newRow("unregistered name") << QStringLiteral("Nobody") << std::function<void(Env &)>([](Env &) {})
                                       << Look::Startup << QStringList{};
    QTest::newRow("No skin") << QStringLiteral("No skin") << std::function<void(Env &)>([](Env &) {}) << Look::Startup
                             << QStringList{};
    // The functions capture by value because they run in loadByName, after this function's name
    // and sound are gone. The registered name is matched regardless of case.
    QTest::newRow("registered, any case") << QStringLiteral("CASE")
                                          << std::function<void(Env &)>([=](Env &env) { env.install(name, QStringLiteral("c.rcc"), sound); })
                                          << Look::Skinned << QStringList{};
    QTest::newRow("in a system folder") << name << std::function<void(Env &)>([=](Env &env) {
        env.registerSkin(name, QStringLiteral("c.rcc"));
        // The third argument puts the file in a system folder instead of the user's.
        env.putFile(QStringLiteral("c.rcc"), sound, true);
    }) << Look::Skinned << QStringList{};
    QTest::newRow("missing file") << name
                                  << std::function<void(Env &)>([=](Env &env) { env.registerSkin(name, QStringLiteral("gone.rcc")); })
                                  << Look::Startup << QStringList{QStringLiteral("\"Case\""), QStringLiteral("gone.rcc")};
    QTest::newRow("file name with a folder") << name << std::function<void(Env &)>([=](Env &env) {
        env.putFile(QStringLiteral("c.rcc"), sound);
        // Refused although the file c.rcc itself exists, because the registered name contains a
        // folder.
        env.registerSkin(name, QStringLiteral("../Skins/c.rcc"));
    }) << Look::Startup << QStringList{QStringLiteral("\"Case\""), QStringLiteral("plain file name")};
    QTest::newRow("folder of that name") << name << std::function<void(Env &)>([=](Env &env) {
        // A folder that carries the registered file name is not taken for the file.
        QDir().mkpath(env.userSkins() + QStringLiteral("/dir.rcc"));
        env.registerSkin(name, QStringLiteral("dir.rcc"));
    }) << Look::Startup << QStringList{QStringLiteral("\"Case\""), QStringLiteral("dir.rcc")};
    QTest::newRow("not a resource file") << name << std::function<void(Env &)>([=](Env &env) {
        env.install(name, QStringLiteral("c.rcc"), "just text");
    }) << Look::Startup << QStringList{QStringLiteral("\"Case\""), QStringLiteral("no skin library")};
    QTest::newRow("file without the resource") << name << std::function<void(Env &)>([=](Env &env) {
        // The skin data sits under another entry name, and the message names the entry that is
        // missing.
        env.install(name, QStringLiteral("c.rcc"), resourceFile({{QStringLiteral("DXSKINS/OTHER"), skinData(name, "#000000", {})}}));
    }) << Look::Startup << QStringList{QStringLiteral("\"Case\""), QStringLiteral("/DXSKINS/SKIN")};
    // In these rows, a missing file, a file that is not a resource file or a missing entry gives
    // the startup look. A library whose data has no start, holds a broken sheet or is damaged
    // leaves the look unchanged.
    QTest::newRow("data without the start bytes") << name << std::function<void(Env &)>([=](Env &env) {
        env.install(name, QStringLiteral("c.rcc"), skinLibrary("no start in here, nor in the rest of it"));
    }) << Look::Unchanged << QStringList{QStringLiteral("\"Case\""), QStringLiteral("no skin data")};
    QTest::newRow("start bytes at the very end") << name << std::function<void(Env &)>([=](Env &env) {
        // abc followed by 6: the 6 at 3 has no byte four places on, so startIn finds no start.
        env.install(name, QStringLiteral("c.rcc"), skinLibrary("abc\x06"));
    }) << Look::Unchanged << QStringList{QStringLiteral("\"Case\""), QStringLiteral("no skin data")};
    QTest::newRow("broken sheet") << name << std::function<void(Env &)>([=](Env &env) {
        env.install(name, QStringLiteral("c.rcc"), skinLibrary(skinData(name, "#000000", "QLabel { color: red;")));
    }) << Look::Unchanged << QStringList{QStringLiteral("\"Case\""), QStringLiteral("style sheet")};
    QTest::newRow("truncated file") << name << std::function<void(Env &)>([=](Env &env) {
        // Seven bytes cut off the end still leave the file starting as a resource file, so the
        // message calls it damaged.
        env.install(name, QStringLiteral("c.rcc"), sound.left(sound.size() - 7));
    }) << Look::Unchanged << QStringList{QStringLiteral("\"Case\""), QStringLiteral("damaged")};
}

void TestSkinFiles::loadByName()
{
    QFETCH(QString, name);
    QFETCH(std::function<void(SkinEnvironment &)>, setUp);
    QFETCH(SkinChoice::Look, look);
    QFETCH(QStringList, problem);
    // The setup runs against the fresh environment that init built for this row.
    setUp(*m_env);

    SkinLoader loader;
    const SkinChoice choice = loader.load(name);
    QCOMPARE(choice.look, look);
    // A message must exist exactly when parts are listed, and each listed part must appear in it.
    QCOMPARE(choice.problem.text().isEmpty(), problem.isEmpty());
    for (const QString &part : problem)
        QVERIFY2(choice.problem.text().contains(part), qPrintable(choice.problem.text()));
    // A skin in use stays registered; nothing else does.
    QCOMPARE(QFileInfo::exists(skinResourcePath), look == SkinChoice::Look::Skinned);
}

void TestSkinFiles::userFolderBeforeSystemFolders()
{
    // The same file name sits in both places, and the skin's Name tells the copies apart: the user
    // folder's copy must be found first.
    m_env->registerSkin(QStringLiteral("Twice"), QStringLiteral("t.rcc"));
    // true puts this copy in a system folder.
    m_env->putFile(QStringLiteral("t.rcc"), skinLibrary(skinData(QStringLiteral("System"), "#000000", {})), true);
    m_env->putFile(QStringLiteral("t.rcc"), skinLibrary(skinData(QStringLiteral("User"), "#000000", {})));
    SkinLoader loader;
    QCOMPARE(loader.load(QStringLiteral("Twice")).skin.name, QStringLiteral("User"));
}

void TestSkinFiles::failedSkinLeavesTheOneInUseRegistered_data()
{
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<SkinChoice::Look>("look");
    QTest::newRow("no start bytes") << skinLibrary("nothing") << SkinChoice::Look::Unchanged;
    QTest::newRow("broken sheet") << skinLibrary(skinData("Bad", "#000000", "}")) << SkinChoice::Look::Unchanged;
    QTest::newRow("no resource") << resourceFile({{QStringLiteral("x"), "y"}}) << SkinChoice::Look::Startup;
}

void TestSkinFiles::failedSkinLeavesTheOneInUseRegistered()
{
    QFETCH(QByteArray, failing);
    QFETCH(SkinChoice::Look, look);
    const QByteArray good = skinData(QStringLiteral("Good"), QStringLiteral("#123456"), goodSheet);
    m_env->install(QStringLiteral("Good"), QStringLiteral("good.rcc"), skinLibrary(good));
    m_env->install(QStringLiteral("Bad"), QStringLiteral("bad.rcc"), failing);

    SkinLoader loader;
    // Good is loaded first, so a library is in use when Bad fails.
    QCOMPARE(loader.load(QStringLiteral("Good")).look, SkinChoice::Look::Skinned);
    QCOMPARE(loader.load(QStringLiteral("Bad")).look, look);
    // When the look stays Unchanged, Good's data stays registered and fileInUse still names
    // good.rcc. When it falls back to Startup, nothing stays registered and fileInUse is empty.
    if (look == SkinChoice::Look::Unchanged) {
        QCOMPARE(registeredSkinData(), good);
        QCOMPARE(QFileInfo(loader.fileInUse()).fileName(), QStringLiteral("good.rcc"));
    } else {
        QVERIFY(!QFileInfo::exists(skinResourcePath));
        QCOMPARE(loader.fileInUse(), QString());
    }
    // release unregisters whatever is left, in either case.
    loader.release();
    QVERIFY(!QFileInfo::exists(skinResourcePath));
}

// Were the library registered once per load, one release would leave a copy behind.
void TestSkinFiles::sameSkinTwiceIsRegisteredOnce()
{
    const QByteArray data = skinData(QStringLiteral("Twice"), QStringLiteral("#123456"), goodSheet);
    m_env->install(QStringLiteral("Twice"), QStringLiteral("t.rcc"), skinLibrary(data));
    SkinLoader loader;
    for (int i = 0; i < 2; ++i) {
        const SkinChoice choice = loader.load(QStringLiteral("Twice"));
        QCOMPARE(choice.look, SkinChoice::Look::Skinned);
        QCOMPARE(choice.skin.name, QStringLiteral("Twice"));
    }
    // After two loads the data is registered once, so the single release below leaves nothing
    // behind.
    QCOMPARE(registeredSkinData(), data);
    loader.release();
    QVERIFY(!QFileInfo::exists(skinResourcePath));
}

void TestSkinFiles::replacedFileIsReadAgain()
{
    m_env->install(QStringLiteral("Changing"), QStringLiteral("c.rcc"),
                   skinLibrary(skinData(QStringLiteral("Before"), "#000000", {})));
    SkinLoader loader;
    QCOMPARE(loader.load(QStringLiteral("Changing")).skin.name, QStringLiteral("Before"));
    const QByteArray after = skinData(QStringLiteral("After"), "#000000", {});
    // Same path, new contents: the second load must read the file again, not keep what the first
    // one registered.
    m_env->putFile(QStringLiteral("c.rcc"), skinLibrary(after));
    QCOMPARE(loader.load(QStringLiteral("Changing")).skin.name, QStringLiteral("After"));
    QCOMPARE(registeredSkinData(), after);
    loader.release();
    QVERIFY(!QFileInfo::exists(skinResourcePath));
}

void TestSkinFiles::shippedSkinsLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("Blue") << QStringLiteral("Blue.rcc") << QStringLiteral("Blue");
    QTest::newRow("Dark") << QStringLiteral("Dark.rcc") << QStringLiteral("Dark");
    // The skin's name need not match its file name.
    QTest::newRow("High contrast") << QStringLiteral("HighContrast.rcc") << QStringLiteral("High contrast");
}

void TestSkinFiles::shippedSkinsLoad()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    // shippedSkin gives the path of a skin that ships with the program. An empty read means it
    // could not be found or opened.
    const QByteArray bytes = readFile(shippedSkin(file));
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(ResourceFileCheck::check(bytes).verdict, ResourceFileCheck::Verdict::Sound);
    SkinLoader loader;
    const SkinChoice choice = loader.loadFile(name, shippedSkin(file));
    QCOMPARE(choice.problem.text(), QString());
    QCOMPARE(choice.skin.name, name);
    // Beyond loading, each shipped skin must carry a sheet that styles QMenuBar and a palette that
    // sets Window.
    QVERIFY(choice.skin.styleSheet.contains(QStringLiteral("QMenuBar")));
    QVERIFY(choice.skin.palette.isBrushSet(QPalette::Active, QPalette::Window));
}

QTEST_GUILESS_MAIN(TestSkinFiles)
#include "tst_SkinFiles.moc"
