/*
 * Checks TQZDLocalizer, which lists the .lng files of a folder chosen by mode: in work mode a
 * relative folder under ProgramFolder, in development mode a set folder or one read from the
 * registry. It opens a current and a default language file and answers "Section.Key" lookups from
 * the current file, then the default. Misses go to Untranslated.CFG, and in development mode every
 * requested key goes to lang.CFG. It also decodes hex flag icons into an ImageList, signals
 * language changes and launches a generator tool. init gives each test fresh program and user
 * folders holding Current and Default; cleanup undoes read-only permissions.
 */
#include "tests/support/LanguageFixtures.h"
#include "tests/support/Unprivileged.h"

#include "localization/Localizer.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/TessaranError.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace LanguageFixtures;

namespace {

// Covers a leading comment line, a hex LangID, an empty text, a key containing a dot, and a
// Cyrillic section name.
const QString currentText = QStringLiteral(
    "; the language being tested\n"
    "[main]\n"
    "LangName=Текущий\n"
    "lang=Current\n"
    "ShotLangName=CU\n"
    "LangID=0x0419\n"
    "[String]\n"
    "Editing=редактирование\n"
    "Value=value\n"
    "Upper=Value\n"
    "Title=Тессаран\n"
    "Empty=\n"
    "[Two]\n"
    "a.b=two dots\n"
    "[Меню]\n"
    "Удалить=удаление\n");

// OnlyDefault exists here alone, to show lookups falling through to the default language.
const QString defaultText = QStringLiteral(
    "[main]\n"
    "LangName=Основной\n"
    "lang=Default\n"
    "ShotLangName=DE\n"
    "[String]\n"
    "Editing=default editing\n"
    "OnlyDefault=from default\n");

// A [main] section whose lang gives the item's NameLat, with a Flag line only when hex is given.
QString mainSection(const QString &nameLat, const QString &flagHex)
{
    QString text = QStringLiteral("[main]\nlang=%1\n").arg(nameLat);
    if (!flagHex.isEmpty())
        text += QStringLiteral("Flag=%1\n").arg(flagHex);
    return text;
}

// A single-image icon file of one colour at the given side, as hex digits.
QString flagHex(const QColor &colour, int side = 16)
{
    return hexOf(icoFile({plainImage(colour, side)}));
}

// The current user's key from which DevelopmentFolder and LocalizerAppPath are read.
const QString zurivovod = QStringLiteral("Software\\Vorkanth\\Zurivovod");

} // namespace

class TestLocalizer : public QObject
{
    Q_OBJECT

private:
    // Held by pointers so that init can make fresh folders for each test and cleanup can delete
    // them.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_user;

    QString programFolder() const { return m_program->path(); }
    QString langs() const { return m_program->filePath(QStringLiteral("langs")); }
    QString untranslatedLog() const { return langs() + QStringLiteral("/Untranslated.CFG"); }
    QString requestedLog() const { return langs() + QStringLiteral("/lang.CFG"); }
    // Writes UTF-16 "name.lng" into langs, or into the folder given.
    void writeLanguage(const QString &name, const QString &text, const QString &folder = QString())
    {
        writeUtf16((folder.isEmpty() ? langs() : folder) + u'/' + name + QStringLiteral(".lng"), text);
    }
    // A localizer as the main window sets one up: work mode on ".\langs\".
    std::unique_ptr<TQZDLocalizer> workModeLocalizer(bool withLanguages = true)
    {
        // Without languages, no file is open, for tests that set or count languages themselves.
        auto localizer = std::make_unique<TQZDLocalizer>();
        localizer->setMode(TQZDLocalizer::wtWorkMode);
        localizer->setFolderWorkMode(QStringLiteral(".\\langs\\"));
        if (withLanguages) {
            localizer->setDefaultLanguage(QStringLiteral("Default"));
            localizer->setCurrentLanguage(QStringLiteral("Current"));
        }
        return localizer;
    }

private slots:
    void init();
    void cleanup();

    void lookups_data();
    void lookups();
    void unchangedLookupKeepsLetterCase();
    void defaultsOfANewLocalizer();
    void requestedKeysLogStartsAfreshAndFollowsTheMode();
    void folderSeparators_data();
    void folderSeparators();
    void missingFolderGivesAnEmptyList();
    void languageItems_data();
    void languageItems();
    void positionsOutsideTheListThrow();
    void flagDecoding_data();
    void flagDecoding();
    void flagIndexesFollowTheList();
    void deferredFlagIsMadeWhenFirstPainted();
    void reassigningTheFolderReloadsAndRebuildsFlags();
    void listedLanguageAnnouncesItsFlag();
    void unlistedLanguageFiresWithEmptyIcon();
    void sameLanguageTwiceFiresTwiceAndRereads();
    void defaultLanguageFiresNothing();
    void languageDescriptionFollowsTheMask();
    void developmentFolderComesFromTheRegistry();
    void unwritableLogFolderDropsTheLine();
    void readOnlyProgramFolderLogsToTheUserFolder();
    void generatorToolRunsAndIsWaitedFor();
    void generatorToolMissing();
};

void TestLocalizer::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_user = std::make_unique<QTemporaryDir>();
    QVERIFY(m_program->isValid() && m_user->isValid());
    // User folders point into the temporary folder, so the user-folder fallback for logs
    // (data/Tessaran/langs) lands there.
    qputenv("XDG_CONFIG_HOME", m_user->filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", m_user->filePath(QStringLiteral("data")).toUtf8());
    // Makes the relative ".\langs\" resolve to langs() inside the temporary program folder.
    ProgramFolder::setPath(programFolder());
    QVERIFY(QDir().mkpath(langs()));
    writeLanguage(QStringLiteral("Current"), currentText);
    writeLanguage(QStringLiteral("Default"), defaultText);
}

void TestLocalizer::cleanup()
{
    // Undo a read-only setup so that the folders can be removed.
    QFile::setPermissions(programFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Needed after readOnlyProgramFolderLogsToTheUserFolder, whose folders could not be removed
    // otherwise.
    QFile::setPermissions(langs(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_program.reset();
    m_user.reset();
}

void TestLocalizer::lookups_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("firstUp");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("logged");

    // firstUp true makes the first letter capital (редактирование to Редактирование), false makes
    // it small (Value to value, Тессаран to тессаран). Only that letter changes.
    QTest::newRow("current language") << "String.Editing" << true << "Редактирование" << QStringList();
    QTest::newRow("key in small letters") << "string.EDITING" << true << "Редактирование" << QStringList();
    QTest::newRow("Cyrillic key, other case") << "мЕНЮ.удалить" << true << "Удаление" << QStringList();
    QTest::newRow("small first letter") << "String.Upper" << false << "value" << QStringList();
    QTest::newRow("small first letter, Cyrillic") << "String.Title" << false << "тессаран" << QStringList();
    QTest::newRow("only the first letter changes") << "String.Value" << true << "Value" << QStringList();
    // The key splits at its first dot: section "Two", entry "a.b".
    QTest::newRow("two dots: entry holds the rest") << "Two.a.b" << false << "two dots" << QStringList();
    QTest::newRow("empty text: no fall-through") << "String.Empty" << true << "" << QStringList();
    // An empty key gives a capital "Untranslated" even with firstUp false, and logs nothing.
    QTest::newRow("empty key: capital, nothing logged") << "" << false << "Untranslated" << QStringList();
    // Each language tried without success logs "Section Key Language": one line when the default
    // has the text, two when neither has it.
    QTest::newRow("from the default language")
        << "String.OnlyDefault" << true << "From default" << QStringList{"String OnlyDefault Current"};
    QTest::newRow("missing from both")
        << "String.Missing" << false << "untranslated"
        << QStringList{"String Missing Current", "String Missing Default"};
    // With no dot the whole key is the entry name and the section is empty, hence the leading
    // space in the log.
    QTest::newRow("no dot: section with the empty name")
        << "Editing" << true << "Untranslated" << QStringList{" Editing Current", " Editing Default"};
}

void TestLocalizer::lookups()
{
    QFETCH(QString, key);
    QFETCH(bool, firstUp);
    QFETCH(QString, expected);
    QFETCH(QStringList, logged);

    const auto localizer = workModeLocalizer();
    QCOMPARE(localizer->GetValueEx(key, firstUp), expected);
    QCOMPARE(readLog(untranslatedLog()), logged);
    // Work mode keeps no requested-keys log.
    QVERIFY(!QFile::exists(requestedLog()));
}

// GetValueEx2 leaves the letter case as found. GetValue takes section and entry apart, so "a.b" is
// not split, and its log keeps the spelling passed, "two".
void TestLocalizer::unchangedLookupKeepsLetterCase()
{
    const auto localizer = workModeLocalizer();
    QCOMPARE(localizer->GetValueEx2(QStringLiteral("String.Editing")), QStringLiteral("редактирование"));
    QCOMPARE(localizer->GetValueEx2(QStringLiteral("String.Upper")), QStringLiteral("Value"));
    QCOMPARE(localizer->GetValueEx2(QString()), QStringLiteral("Untranslated"));
    QCOMPARE(localizer->GetValue(QStringLiteral("Two"), QStringLiteral("a.b")), QStringLiteral("two dots"));
    QCOMPARE(localizer->GetValue(QStringLiteral("two"), QStringLiteral("missing")), QStringLiteral("Untranslated"));
    QCOMPARE(readLog(untranslatedLog()), QStringList({"two missing Current", "two missing Default"}));
}

void TestLocalizer::defaultsOfANewLocalizer()
{
    TQZDLocalizer localizer;
    QCOMPARE(localizer.Mode(), TQZDLocalizer::wtDevelopment);
    QCOMPARE(localizer.FolderWorkMode(), QStringLiteral(".\\langs\\"));
    QCOMPARE(localizer.LangMask(), QStringLiteral("%lngNameLat% (%lngName%) [%lngNameShrt%]"));
    // The localizer's fixed Test value.
    QCOMPARE(localizer.Test(), QStringLiteral("03.02.2010"));
    QVERIFY(localizer.FolderDevelopment().isEmpty());
    // The default mode is development, and no development folder is set or registered, so the list
    // is empty.
    QCOMPARE(localizer.Count(), 0);  // development mode without a development folder
    QVERIFY(!localizer.CurrentFileOpen());
    QVERIFY(!localizer.DefaultFileOpen());
    QVERIFY(localizer.GetCurrentLangFile().isEmpty());
    QVERIFY(localizer.GetDefaultLangFile().isEmpty());

    // Emptied texts fall back to their defaults when read.
    localizer.setFolderWorkMode(QString());
    localizer.setLangMask(QString());
    QCOMPARE(localizer.FolderWorkMode(), QStringLiteral(".\\langs\\"));
    QCOMPARE(localizer.LangMask(), QStringLiteral("%lngNameLat% (%lngName%) [%lngNameShrt%]"));

    // Files open once named, also before any mode or folder is chosen.
    localizer.setMode(TQZDLocalizer::wtWorkMode);
    // Naming a language opens its file from the work-mode folder by default.
    localizer.setCurrentLanguage(QStringLiteral("Current"));
    QVERIFY(localizer.CurrentFileOpen());
    QCOMPARE(localizer.GetCurrentLangFile(), langs() + QStringLiteral("/Current.lng"));
}

void TestLocalizer::requestedKeysLogStartsAfreshAndFollowsTheMode()
{
    QFile stale(requestedLog());
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("Old|Key\r\n");
    stale.close();

    // The development folder lies apart; the logs still go to the work-mode folder.
    const QString development = m_program->filePath(QStringLiteral("development"));
    QVERIFY(QDir().mkpath(development));
    writeLanguage(QStringLiteral("Current"), currentText, development);
    writeLanguage(QStringLiteral("Default"), defaultText, development);

    TQZDLocalizer localizer;
    // Merely constructing the localizer deletes a lang.CFG left from before.
    QVERIFY(!QFile::exists(requestedLog()));
    localizer.setFolderDevelopment(development + u'/');
    // In development mode the list comes from the development folder.
    QCOMPARE(localizer.Count(), 2);
    localizer.setDefaultLanguage(QStringLiteral("Default"));
    localizer.setCurrentLanguage(QStringLiteral("Current"));
    QCOMPARE(localizer.GetCurrentLangFile(), development + QStringLiteral("/Current.lng"));

    localizer.GetValueEx(QStringLiteral("String.Editing"), true);
    localizer.GetValueEx(QStringLiteral("Меню.Удалить"), true);
    localizer.GetValueEx(QStringLiteral("String.Missing"), true);
    localizer.GetValueEx(QString(), true);
    // Each lookup with a key adds "Section|Key", including the missing one; the empty key adds
    // nothing.
    const QStringList requested{"String|Editing", "Меню|Удалить", "String|Missing"};
    QCOMPARE(readLog(requestedLog()), requested);

    // In work mode nothing more is appended to lang.CFG, while misses still go to Untranslated.CFG
    // in langs.
    localizer.setMode(TQZDLocalizer::wtWorkMode);
    localizer.GetValueEx(QStringLiteral("String.Value"), true);
    QCOMPARE(readLog(requestedLog()), requested);
    QCOMPARE(readLog(untranslatedLog()), QStringList({"String Missing Current", "String Missing Default"}));
}

void TestLocalizer::folderSeparators_data()
{
    // Backslashes, slashes, a missing trailing separator and a doubled one must all name langs.
    QTest::addColumn<QString>("folder");
    QTest::newRow("backslashes") << ".\\langs\\";
    QTest::newRow("slashes") << "./langs/";
    QTest::newRow("no trailing separator") << ".\\langs";
    QTest::newRow("mixed, doubled") << ".\\\\langs/";
}

void TestLocalizer::folderSeparators()
{
    QFETCH(QString, folder);
    TQZDLocalizer localizer;
    localizer.setMode(TQZDLocalizer::wtWorkMode);
    localizer.setFolderWorkMode(folder);
    QCOMPARE(localizer.Count(), 2);
    localizer.setCurrentLanguage(QStringLiteral("Current"));
    QCOMPARE(localizer.GetCurrentLangFile(), langs() + QStringLiteral("/Current.lng"));
    QCOMPARE(localizer.GetValueEx(QStringLiteral("String.Missing"), true), QStringLiteral("Untranslated"));
    // The miss is logged into langs, one line per language.
    QCOMPARE(readLog(untranslatedLog()).size(), 2);
}

void TestLocalizer::missingFolderGivesAnEmptyList()
{
    TQZDLocalizer localizer;
    localizer.setMode(TQZDLocalizer::wtWorkMode);
    localizer.setFolderWorkMode(QStringLiteral(".\\nowhere\\"));
    // A missing folder is no error: the list is just empty.
    QCOMPARE(localizer.Count(), 0);
}

void TestLocalizer::languageItems_data()
{
    QTest::addColumn<QString>("langIdLine");
    QTest::addColumn<int>("expected");
    // LangID is decimal or hex after 0x, 0X or $; hex digits in either case; blanks around the
    // value are trimmed. Any other form gives -1.
    QTest::newRow("decimal") << "LangID=1049" << 1049;
    QTest::newRow("hex 0x") << "LangID=0x0419" << 0x0419;
    QTest::newRow("hex 0X") << "LangID=0X0409" << 0x0409;
    QTest::newRow("hex $") << "LangID=$0422" << 0x0422;
    QTest::newRow("hex small digits") << "LangID=0x04ff" << 0x04FF;
    QTest::newRow("negative decimal") << "LangID=-5" << -5;
    QTest::newRow("blanks around") << "LangID =  1033  " << 1033;
    QTest::newRow("not a number") << "LangID=Russian" << -1;
    QTest::newRow("trailing letters") << "LangID=12abc" << -1;
    QTest::newRow("prefix only") << "LangID=0x" << -1;
    QTest::newRow("hex digits without prefix") << "LangID=04B" << -1;
    QTest::newRow("empty") << "LangID=" << -1;
    QTest::newRow("missing") << "" << -1;
}

void TestLocalizer::languageItems()
{
    QFETCH(QString, langIdLine);
    QFETCH(int, expected);
    // Default is removed so that Current is the only item, at index 0.
    QVERIFY(QFile::remove(langs() + QStringLiteral("/Default.lng")));
    writeLanguage(QStringLiteral("Current"),
                  QStringLiteral("[main]\nLangName=Русский\nlang=Russian\nShotLangName=RU\nFlag=00AB\n") + langIdLine
                      + QStringLiteral("\n[String]\nEditing=x"));

    const auto localizer = workModeLocalizer(false);
    QCOMPARE(localizer->Count(), 1);
    // The fields come from [main]: LangName to Name, lang to NameLat, ShotLangName to NameShort,
    // and the Flag text raw. FileName has no extension.
    const TLangItem item = localizer->GetItem(0);
    QCOMPARE(item.LangId, expected);
    QCOMPARE(item.FileName, QStringLiteral("Current"));
    QCOMPARE(item.Name, QStringLiteral("Русский"));
    QCOMPARE(item.NameLat, QStringLiteral("Russian"));
    QCOMPARE(item.NameShort, QStringLiteral("RU"));
    QCOMPARE(item.Flag, QStringLiteral("00AB"));
    // No flags list is set here, and the language with the flag text "00AB" is still listed, with
    // index 0.
    QCOMPARE(item.ImageIndex, 0);
    QCOMPARE(localizer->GetLangByIndex(0), QStringLiteral("Current"));
}

void TestLocalizer::positionsOutsideTheListThrow()
{
    const auto localizer = workModeLocalizer(false);
    // The list is in file-name order, as here and in the flag tests below.
    QCOMPARE(localizer->Count(), 2);
    QCOMPARE(localizer->GetLangByIndex(0), QStringLiteral("Current"));
    QCOMPARE(localizer->GetLangByIndex(1), QStringLiteral("Default"));
    QVERIFY_THROWS_EXCEPTION(TessaranError, localizer->GetItem(2));
    QVERIFY_THROWS_EXCEPTION(TessaranError, localizer->GetLangByIndex(-1));
}

void TestLocalizer::flagDecoding_data()
{
    QTest::addColumn<QString>("flag");
    // An invalid colour means the flag is not an icon and the language must be left out.
    QTest::addColumn<QColor>("expected");  // invalid: the flag is no icon, and the language is left out

    const QString red = flagHex(Qt::red);
    QTest::newRow("16 px icon") << red << QColor(Qt::red);
    QTest::newRow("small hex digits") << red.toLower() << QColor(Qt::red);
    // Hex is read in pairs, so a lone last digit is dropped, and anything after a complete icon is
    // ignored.
    QTest::newRow("odd digit count: last one ignored") << red + u'F' << QColor(Qt::red);
    QTest::newRow("non-hex pair after the icon") << red + QStringLiteral("ZZ00FF") << QColor(Qt::red);
    // Of several sizes the 16 px image is taken, blue here, and a larger image alone is scaled to
    // 16.
    QTest::newRow("several sizes: the 16 px one")
        << hexOf(icoFile({plainImage(Qt::red, 32), plainImage(Qt::blue, 16)})) << QColor(Qt::blue);
    QTest::newRow("larger only: scaled") << flagHex(Qt::green, 32) << QColor(Qt::green);
    // A non-hex pair inside the icon's data ends it early, so the icon cannot be read.
    QTest::newRow("non-hex pair inside the icon cuts it")
        << red.left(40) + QStringLiteral("G0") + red.mid(42) << QColor();
    QTest::newRow("no icon at all") << QStringLiteral("ZZ") + red << QColor();
}

void TestLocalizer::flagDecoding()
{
    QFETCH(QString, flag);
    QFETCH(QColor, expected);
    QVERIFY(QFile::remove(langs() + QStringLiteral("/Default.lng")));
    writeLanguage(QStringLiteral("Current"), mainSection(QStringLiteral("Current"), flag));

    const auto localizer = workModeLocalizer(false);
    ImageList flags;
    localizer->setFlagsList(&flags);
    // A rejected flag leaves the language out of the list altogether and records a message naming
    // the file.
    if (!expected.isValid()) {
        QCOMPARE(localizer->Count(), 0);
        QCOMPARE(flags.count(), 0);
        QCOMPARE(localizer->LeftOut().size(), 1);
        QVERIFY2(localizer->LeftOut().first().contains(QStringLiteral("Current.lng is left out: its flag cannot be shown")),
                 qPrintable(localizer->LeftOut().first()));
        return;
    }
    // The list is set to 16 by 16, and each image has that size.
    QCOMPARE(flags.imageSize(), QSize(16, 16));
    QCOMPARE(flags.count(), 1);
    QCOMPARE(flags.icon(0).availableSizes().value(0), QSize(16, 16));
    QCOMPARE(centreColour(flags.icon(0)), expected);
}

void TestLocalizer::flagIndexesFollowTheList()
{
    QVERIFY(QFile::remove(langs() + QStringLiteral("/Default.lng")));
    QVERIFY(QFile::remove(langs() + QStringLiteral("/Current.lng")));
    writeLanguage(QStringLiteral("A"), mainSection(QStringLiteral("A"), flagHex(Qt::red)));
    writeLanguage(QStringLiteral("B"), mainSection(QStringLiteral("B"), QString()));
    writeLanguage(QStringLiteral("C"), mainSection(QStringLiteral("C"), flagHex(Qt::blue)));

    const auto localizer = workModeLocalizer(false);
    ImageList flags;
    // The list's own 32 px image and size are replaced: two flags remain, at 16 by 16.
    flags.setImageSize(QSize(32, 32));
    flags.add(plainImage(Qt::black, 32));
    localizer->setFlagsList(&flags);

    QCOMPARE(flags.count(), 2);
    QCOMPARE(flags.imageSize(), QSize(16, 16));
    QCOMPARE(localizer->GetItem(0).ImageIndex, 0);
    // B has no flag and keeps index 0, the first flag (A's red one).
    QCOMPARE(localizer->GetItem(1).ImageIndex, 0);  // no flag: keeps 0, showing the first flag
    QCOMPARE(localizer->GetItem(2).ImageIndex, 1);
    QCOMPARE(centreColour(flags.icon(0)), QColor(Qt::red));
    QCOMPARE(centreColour(flags.icon(1)), QColor(Qt::blue));
}

void TestLocalizer::reassigningTheFolderReloadsAndRebuildsFlags()
{
    QVERIFY(QFile::remove(langs() + QStringLiteral("/Default.lng")));
    writeLanguage(QStringLiteral("Current"), mainSection(QStringLiteral("Current"), flagHex(Qt::red)));
    const auto localizer = workModeLocalizer(false);
    ImageList flags;
    localizer->setFlagsList(&flags);
    QCOMPARE(flags.count(), 1);

    // The added file and the extra black image appear only after the folder is set again.
    writeLanguage(QStringLiteral("Added"), mainSection(QStringLiteral("Added"), flagHex(Qt::blue)));
    flags.add(plainImage(Qt::black));
    // Setting the same folder again rereads the files and rebuilds the flags; "Added" now sorts
    // first, and the black image is gone.
    localizer->setFolderWorkMode(localizer->FolderWorkMode());

    QCOMPARE(localizer->Count(), 2);
    QCOMPARE(flags.count(), 2);
    QCOMPARE(localizer->GetItem(0).FileName, QStringLiteral("Added"));
    QCOMPARE(centreColour(flags.icon(localizer->GetItem(0).ImageIndex)), QColor(Qt::blue));
    QCOMPARE(centreColour(flags.icon(localizer->GetItem(1).ImageIndex)), QColor(Qt::red));
}

void TestLocalizer::listedLanguageAnnouncesItsFlag()
{
    writeLanguage(QStringLiteral("Current"), mainSection(QStringLiteral("Current"), flagHex(Qt::red)));
    const auto localizer = workModeLocalizer(false);
    ImageList flags;
    localizer->setFlagsList(&flags);
    // OnSetLanguage carries the localizer, the language name and the language's flag icon.
    QSignalSpy spy(localizer.get(), &TQZDLocalizer::OnSetLanguage);

    localizer->setCurrentLanguage(QStringLiteral("Current"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QObject *>(), localizer.get());
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("Current"));
    QCOMPARE(centreColour(spy.at(0).at(2).value<QIcon>()), QColor(Qt::red));
}

void TestLocalizer::unlistedLanguageFiresWithEmptyIcon()
{
    writeLanguage(QStringLiteral("Current"), mainSection(QStringLiteral("Current"), flagHex(Qt::red)));
    const auto localizer = workModeLocalizer(false);
    ImageList flags;
    localizer->setFlagsList(&flags);
    localizer->setDefaultLanguage(QStringLiteral("Default"));
    QSignalSpy spy(localizer.get(), &TQZDLocalizer::OnSetLanguage);

    // A language not in the list still fires, with a null icon, and its file path counts as open
    // although no such file exists.
    localizer->setCurrentLanguage(QStringLiteral("Nowhere"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("Nowhere"));
    QVERIFY(spy.at(0).at(2).value<QIcon>().isNull());
    QCOMPARE(localizer->CurrentLanguage(), QStringLiteral("Nowhere"));
    QVERIFY(localizer->CurrentFileOpen());
    QCOMPARE(localizer->GetCurrentLangFile(), langs() + QStringLiteral("/Nowhere.lng"));

    // The text then comes from the default, and only the current language's miss is logged.
    QCOMPARE(localizer->GetValueEx(QStringLiteral("String.OnlyDefault"), true), QStringLiteral("From default"));
    QCOMPARE(readLog(untranslatedLog()), QStringList({"String OnlyDefault Nowhere"}));
}

void TestLocalizer::sameLanguageTwiceFiresTwiceAndRereads()
{
    const auto localizer = workModeLocalizer();
    QSignalSpy spy(localizer.get(), &TQZDLocalizer::OnSetLanguage);
    localizer->setCurrentLanguage(QStringLiteral("Current"));
    // The file is read whole when assigned.
    QCOMPARE(localizer->GetValueEx(QStringLiteral("String.Editing"), true), QStringLiteral("Редактирование"));

    // The file was read whole: a change on disk shows only after the next assignment.
    writeLanguage(QStringLiteral("Current"), QStringLiteral("[String]\nEditing=правка"));
    QCOMPARE(localizer->GetValueEx(QStringLiteral("String.Editing"), true), QStringLiteral("Редактирование"));
    // Assigning the same language again fires again and rereads the file.
    localizer->setCurrentLanguage(QStringLiteral("Current"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(localizer->GetValueEx(QStringLiteral("String.Editing"), true), QStringLiteral("Правка"));
}

void TestLocalizer::defaultLanguageFiresNothing()
{
    const auto localizer = workModeLocalizer(false);
    QSignalSpy spy(localizer.get(), &TQZDLocalizer::OnSetLanguage);
    // Only the current language fires; lookups use the default alone while no current language is
    // set.
    localizer->setDefaultLanguage(QStringLiteral("Default"));
    QCOMPARE(spy.count(), 0);
    QVERIFY(localizer->DefaultFileOpen());
    QCOMPARE(localizer->GetDefaultLangFile(), langs() + QStringLiteral("/Default.lng"));
    QCOMPARE(localizer->GetValueEx(QStringLiteral("String.Editing"), true), QStringLiteral("Default editing"));
}

void TestLocalizer::languageDescriptionFollowsTheMask()
{
    const auto localizer = workModeLocalizer(false);
    QCOMPARE(localizer->LanguageDescription(0), QStringLiteral("Current (Текущий) [CU]"));
    QCOMPARE(localizer->LanguageDescription(1), QStringLiteral("Default (Основной) [DE]"));
    // Placeholders match only in their exact spelling (%LNGNAME% stays) and are replaced at every
    // occurrence.
    localizer->setLangMask(QStringLiteral("%lngNameShrt%-%lngNameShrt%: %lngName% / %LNGNAME%"));
    QCOMPARE(localizer->LanguageDescription(0), QStringLiteral("CU-CU: Текущий / %LNGNAME%"));
    // Position 2 lies past the two items and throws.
    QVERIFY_THROWS_EXCEPTION(TessaranError, localizer->LanguageDescription(2));
}

void TestLocalizer::developmentFolderComesFromTheRegistry()
{
    const QString development = m_program->filePath(QStringLiteral("development"));
    QVERIFY(QDir().mkpath(development));
    writeLanguage(QStringLiteral("Only"), mainSection(QStringLiteral("Only"), QString()), development);
    RegistryKey::currentUser(zurivovod, RegistryOpen::CreateIfMissing)
        .writeString(QStringLiteral("DevelopmentFolder"), development + u'/');

    // The new localizer reads DevelopmentFolder from the registry and, still in development mode,
    // lists that folder.
    TQZDLocalizer localizer;
    QCOMPARE(localizer.FolderDevelopment(), development + u'/');
    QCOMPARE(localizer.Count(), 1);
    QCOMPARE(localizer.GetLangByIndex(0), QStringLiteral("Only"));

    // An emptied field reads the registry again, without storing it.
    localizer.setFolderDevelopment(QString());
    QCOMPARE(localizer.FolderDevelopment(), development + u'/');
    QCOMPARE(localizer.Count(), 1);
}

void TestLocalizer::unwritableLogFolderDropsTheLine()
{
    // A file stands where the log folder should be, in a writable program folder:
    // neither the work-mode folder nor the fallback can hold the log.
    QVERIFY(QDir(langs()).removeRecursively());
    // A file at the langs path makes both the folder and the files inside it impossible to create.
    QFile blocker(langs());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TQZDLocalizer localizer;
    // The expected warnings must be registered before the lookups. The default mode is
    // development, so lang.CFG is written to as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Untranslated\\.CFG.*dropped")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("lang\\.CFG.*dropped")));
    // Lookups still answer, and the blocking file is left as it was.
    QCOMPARE(localizer.GetValueEx(QStringLiteral("String.Missing"), true), QStringLiteral("Untranslated"));
    QCOMPARE(localizer.GetValueEx(QStringLiteral("String.Other"), false), QStringLiteral("untranslated"));
    QVERIFY(QFileInfo(langs()).isFile());
}

void TestLocalizer::readOnlyProgramFolderLogsToTheUserFolder()
{
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
    QVERIFY(QFile::setPermissions(langs(), readOnly));
    // Both folders become read-only for their owner.
    QVERIFY(QFile::setPermissions(programFolder(), readOnly));

    QString missing;
    QString editing;
    // Run through runUnprivileged, since a privileged process can write despite permission bits.
    runUnprivileged([&] {
        const auto localizer = workModeLocalizer();
        missing = localizer->GetValueEx(QStringLiteral("String.Missing"), true);
        localizer->setMode(TQZDLocalizer::wtDevelopment);
        editing = localizer->GetValueEx(QStringLiteral("String.Editing"), true);
    });
    QCOMPARE(missing, QStringLiteral("Untranslated"));
    QCOMPARE(editing, QStringLiteral("Редактирование"));

    // The logs moved to the user data folder set in init, and nothing was written in the program's
    // langs.
    const QString userLangs = m_user->filePath(QStringLiteral("data/Tessaran/langs"));
    QCOMPARE(readLog(userLangs + QStringLiteral("/Untranslated.CFG")),
             QStringList({"String Missing Current", "String Missing Default"}));
    QCOMPARE(readLog(userLangs + QStringLiteral("/lang.CFG")), QStringList({"String|Editing"}));
    QVERIFY(!QFile::exists(untranslatedLog()));

    // A new localizer starts the requested-keys log afresh there too.
    runUnprivileged([] { TQZDLocalizer next; });
    QVERIFY(!QFile::exists(userLangs + QStringLiteral("/lang.CFG")));
}

void TestLocalizer::generatorToolRunsAndIsWaitedFor()
{
    const QString toolFolder = m_user->filePath(QStringLiteral("tool"));
    QVERIFY(QDir().mkpath(toolFolder));
    // The tool is looked up under the name QZDLocalizer in the registered folder.
    const QString tool = toolFolder + QStringLiteral("/QZDLocalizer");
    QFile script(tool);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Writes late and renames, so the result is there only if the caller waited.
    script.write("#!/bin/sh\nsleep 1\nprintf '%s\\n%s\\n%s\\n' \"$(pwd -P)\" \"$1\" \"$#\" > called.tmp\n"
                 "mv called.tmp called.txt\n");
    script.close();
    QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    RegistryKey::currentUser(zurivovod, RegistryOpen::CreateIfMissing)
        .writeString(QStringLiteral("LocalizerAppPath"), QString(toolFolder).replace(u'/', u'\\') + u'\\');

    TQZDLocalizer localizer;
    // LaunchGen returns only after the tool has ended, or called.txt would not exist yet.
    QVERIFY(localizer.LaunchGen());

    QFile called(toolFolder + QStringLiteral("/called.txt"));
    QVERIFY(called.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(called.readAll()).split(u'\n');
    // The tool runs in its own folder with one argument, "/GEN:" followed by the path of lang.CFG
    // in langs.
    QCOMPARE(lines.value(0), QFileInfo(toolFolder).canonicalFilePath());
    QCOMPARE(lines.value(1), QStringLiteral("/GEN:") + langs() + QStringLiteral("/lang.CFG"));
    QCOMPARE(lines.value(2), QStringLiteral("1"));
}

void TestLocalizer::generatorToolMissing()
{
    TQZDLocalizer localizer;
    // With no path registered, or one to a missing tool, LaunchGen returns false.
    QVERIFY(!localizer.LaunchGen());  // nothing registered

    RegistryKey::currentUser(zurivovod, RegistryOpen::CreateIfMissing)
        .writeString(QStringLiteral("LocalizerAppPath"), m_user->filePath(QStringLiteral("no-tool")));
    QVERIFY(!localizer.LaunchGen());
}

void TestLocalizer::deferredFlagIsMadeWhenFirstPainted()
{
    ImageList flags;
    flags.setImageSize(QSize(16, 11));
    int made = 0;
    // The function is called only when the image is first drawn; made counts the calls.
    const int index = flags.addDeferred([&made] {
        ++made;
        QImage red(32, 22, QImage::Format_ARGB32);
        red.fill(Qt::red);
        return red;
    });
    const QIcon icon = flags.icon(index);
    // Its size is known without making it.
    QVERIFY(!icon.isNull());
    // The list's size, 16 by 11, is known before the image is made.
    QCOMPARE(icon.actualSize(QSize(64, 64)), QSize(16, 11));
    QCOMPARE(made, 0);
    // Painted, it is made once, at the list's size, and copies of the icon share it.
    const QImage shown = icon.pixmap(QSize(16, 11)).toImage();
    QCOMPARE(shown.size(), QSize(16, 11));
    QCOMPARE(shown.pixelColor(8, 5), QColor(Qt::red));
    // A second copy of the icon draws the same image, so the function ran once.
    flags.icon(index).pixmap(QSize(16, 11));
    QCOMPARE(made, 1);
}

// A GUI application object, as icons and pixmaps require one.
QTEST_MAIN(TestLocalizer)
#include "tst_Localizer.moc"
