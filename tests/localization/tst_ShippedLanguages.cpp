/*
 * Checks the language files shipped in the program's langs folder, which is found through the
 * TESSARAN_PROGRAM_DIR environment variable. initTestCase must run first: it lists the *.lng
 * files, copies them into a temporary program folder and points ProgramFolder at that copy. The
 * data-driven checks get one row per shipped file from languageRows and read the originals byte by
 * byte or as INI documents. The localizer-based checks load the copy through TQZDLocalizer and
 * test flags, locale matching and the switching of Qt's own translations.
 */
#include "platform/IniDocument.h"
#include "localization/LanguageLocale.h"
#include "localization/LocalizationKeys.h"
#include "localization/Localizer.h"
#include "platform/ProgramFolder.h"
#include "localization/QtTranslations.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// The language files given with the program: each must carry every key the program
// looks up, describe itself and bring a flag.
class TestShippedLanguages : public QObject
{
    Q_OBJECT

private:
    // Holds the redirected XDG folders and the copied program folder for the whole run.
    QTemporaryDir m_work;
    QString m_shipped;
    // Sorted by name and filled once in initTestCase; an empty langs folder gives the data-driven
    // tests no rows, and theWindowsLanguagesAreShipped then fails.
    QStringList m_files;

    // Shared data function: one "file" row per shipped language, named by the bare file name and
    // holding the full path under m_shipped.
    void languageRows();

private slots:
    void initTestCase();
    void theWindowsLanguagesAreShipped();
    void everyKeyIsCarried_data() { languageRows(); }
    void everyKeyIsCarried();
    void placeholdersMatchTheEnglish_data() { languageRows(); }
    void placeholdersMatchTheEnglish();
    void filesAreUtf16WithBomAndCrLf_data() { languageRows(); }
    void filesAreUtf16WithBomAndCrLf();
    void everyLanguageDescribesItselfWithAFlag();
    void languageOfTheLocale_data();
    void languageOfTheLocale();
    void qtTextsFollowTheLanguage_data();
    void qtTextsFollowTheLanguage();

private:
    std::unique_ptr<TQZDLocalizer> shippedLocalizer();
};

void TestShippedLanguages::initTestCase()
{
    QVERIFY(m_work.isValid());
    // Points the XDG config and data locations into m_work, so anything written there during the
    // run stays in the temporary folder.
    qputenv("XDG_CONFIG_HOME", m_work.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", m_work.filePath(QStringLiteral("data")).toUtf8());
    const QString programDir = qEnvironmentVariable("TESSARAN_PROGRAM_DIR");
    QVERIFY2(!programDir.isEmpty(), "TESSARAN_PROGRAM_DIR names the built program folder");
    m_shipped = programDir + QStringLiteral("/langs");
    // Only regular files matching *.lng are listed, sorted by name, so the row order is stable
    // from run to run.
    m_files = QDir(m_shipped).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);

    // The localizer reads a copy, so that its logs stay out of the program folder.
    const QString copy = m_work.filePath(QStringLiteral("program/langs"));
    QVERIFY(QDir().mkpath(copy));
    for (const QString &file : std::as_const(m_files))
        QVERIFY(QFile::copy(m_shipped + u'/' + file, copy + u'/' + file));
    // From here on the localizer tests read the copy, while the file-level checks keep reading
    // m_shipped.
    ProgramFolder::setPath(m_work.filePath(QStringLiteral("program")));
}

void TestShippedLanguages::languageRows()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : std::as_const(m_files))
        QTest::newRow(qPrintable(file)) << m_shipped + u'/' + file;
}

void TestShippedLanguages::theWindowsLanguagesAreShipped()
{
    // The main window starts in Russian and falls back to English.
    QVERIFY2(m_files.contains(QStringLiteral("Russian.lng")), qPrintable(m_files.join(u' ')));
    QVERIFY2(m_files.contains(QStringLiteral("English.lng")), qPrintable(m_files.join(u' ')));
    // Four is the number of languages the locale and Qt-text rows below rely on: English, German,
    // Russian and Ukrainian.
    QVERIFY(m_files.size() >= 4);
}

void TestShippedLanguages::everyKeyIsCarried()
{
    QFETCH(QString, file);
    const IniDocument language = IniDocument::loadUtf16(file);
    QStringList missing;
    for (const QString &key : LocalizationKeys::all()) {
        // Keys have the form Section.Name and are split at the first dot, so "Menu.Exit" is read
        // from section "Menu", entry "Exit".
        const qsizetype dot = key.indexOf(u'.');
        // An entry that is present but empty counts as missing, the same as an absent one.
        if (language.readString(key.left(dot), key.mid(dot + 1)).isEmpty())
            missing.append(key);
    }
    // All gaps are gathered first, so one failing run names every missing key of the file.
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing or empty: ") + missing.join(QStringLiteral(", "))));
}

// A form fills in the values its English form names (%1, %2...), no more and no fewer.
void TestShippedLanguages::placeholdersMatchTheEnglish()
{
    QFETCH(QString, file);
    const IniDocument language = IniDocument::loadUtf16(file);
    // The English.lng row compares the file with itself and passes by construction.
    const IniDocument english = IniDocument::loadUtf16(m_shipped + QStringLiteral("/English.lng"));
    // Only a single digit is matched, so "%10" is read as "%1".
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    const auto placeholders = [](const QString &text) {
        QStringList found;
        for (auto match = placeholder.globalMatch(text); match.hasNext();)
            found << match.next().captured();
        // Sorting and removing duplicates make the check ignore order and repetition: "%2 of %1,
        // %1" yields [%1, %2], the same as "%1 %2".
        found.sort();
        found.removeDuplicates();
        return found;
    };
    QStringList differing;
    for (const QString &key : LocalizationKeys::all()) {
        const qsizetype dot = key.indexOf(u'.');
        if (placeholders(language.readString(key.left(dot), key.mid(dot + 1)))
            != placeholders(english.readString(key.left(dot), key.mid(dot + 1))))
            differing.append(key);
    }
    QVERIFY2(differing.isEmpty(), qPrintable(QStringLiteral("placeholders differ: ") + differing.join(QStringLiteral(", "))));
}

void TestShippedLanguages::filesAreUtf16WithBomAndCrLf()
{
    QFETCH(QString, file);
    QFile input(file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    const QByteArray bytes = input.readAll();
    // FF FE is the byte order mark of little-endian UTF-16.
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    // An odd byte count cannot consist of whole 16-bit units.
    QCOMPARE(bytes.size() % 2, 0);
    // Decoding starts after the two BOM bytes; a 10-byte file gives (10 - 2) / 2 = 4 units.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2);
    // Together these two comparisons require each LF and each CR to belong to a CRLF pair:
    // "a\r\nb\n" has two LFs but one CRLF and fails here, and a lone CR fails the next line.
    QCOMPARE(text.count(u'\n'), text.count(QStringLiteral("\r\n")));
    QCOMPARE(text.count(u'\r'), text.count(QStringLiteral("\r\n")));
}

void TestShippedLanguages::everyLanguageDescribesItselfWithAFlag()
{
    TQZDLocalizer localizer;
    localizer.setMode(TQZDLocalizer::wtWorkMode);
    localizer.setFolderWorkMode(QStringLiteral(".\\langs\\"));
    ImageList flags;
    // The localizer fills this list with flag icons; the count check below expects one icon per
    // language file.
    localizer.setFlagsList(&flags);

    QCOMPARE(localizer.Count(), m_files.size());
    QCOMPARE(flags.count(), m_files.size());
    // If the set ends up as large as the language count, no two languages share a flag index.
    QSet<int> indexes;
    for (int i = 0; i < localizer.Count(); ++i) {
        const TLangItem item = localizer.GetItem(i);
        QVERIFY2(!item.Name.isEmpty() && !item.NameLat.isEmpty() && !item.NameShort.isEmpty(),
                 qPrintable(item.FileName));
        QVERIFY2(item.LangId > 0, qPrintable(item.FileName));
        QVERIFY2(!flags.icon(item.ImageIndex).isNull(), qPrintable(item.FileName));
        indexes.insert(item.ImageIndex);
        // FileName is the base name, without the .lng extension.
        if (item.FileName == QStringLiteral("Russian"))
            QCOMPARE(item.LangId, 0x0419);
        if (item.FileName == QStringLiteral("English"))
            QCOMPARE(item.LangId, 0x0409);
    }
    QCOMPARE(indexes.size(), localizer.Count());

    localizer.setDefaultLanguage(QStringLiteral("English"));
    localizer.setCurrentLanguage(QStringLiteral("Russian"));
    // A Cyrillic value shows that the Russian file itself was read, not the English default.
    QCOMPARE(localizer.GetValueEx(QStringLiteral("String.Tessaran"), true), QStringLiteral("Тессаран"));
    localizer.setCurrentLanguage(QStringLiteral("English"));
    QCOMPARE(localizer.GetValueEx(QStringLiteral("Menu.Exit"), true), QStringLiteral("Exit"));
}

// Each call returns a fresh localizer owned by the caller, set up over the same copied langs
// folder as everyLanguageDescribesItselfWithAFlag.
std::unique_ptr<TQZDLocalizer> TestShippedLanguages::shippedLocalizer()
{
    auto localizer = std::make_unique<TQZDLocalizer>();
    localizer->setMode(TQZDLocalizer::wtWorkMode);
    localizer->setFolderWorkMode(QStringLiteral(".\\langs\\"));
    return localizer;
}

// A first start takes the language of the user's locale when a language file matches it.
void TestShippedLanguages::languageOfTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("English");
    QTest::newRow("en_GB") << QStringLiteral("en_GB") << QStringLiteral("English");
    QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("German");
    QTest::newRow("de_AT") << QStringLiteral("de_AT") << QStringLiteral("German");
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU") << QStringLiteral("Russian");
    QTest::newRow("uk_UA") << QStringLiteral("uk_UA") << QStringLiteral("Ukrainian");
    // An empty expected name means no shipped file matches: there is no French file, and the C
    // locale names no language.
    QTest::newRow("fr_FR, no file") << QStringLiteral("fr_FR") << QString();
    QTest::newRow("C, no language") << QStringLiteral("C") << QString();
}

void TestShippedLanguages::languageOfTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    const auto localizer = shippedLocalizer();
    QCOMPARE(LanguageLocale::languageFor(*localizer, QLocale(locale)), language);
}

// Qt's own texts (here a message box's buttons) in each shipped language.
void TestShippedLanguages::qtTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    // installed is the expected return value of follow; for English and for an unlisted name it is
    // false, and Qt's untranslated English texts are expected.
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("Russian") << QStringLiteral("Russian") << true << QStringLiteral("Да") << QStringLiteral("Отмена");
    QTest::newRow("German") << QStringLiteral("German") << true << QStringLiteral("Ja") << QStringLiteral("Abbrechen");
    QTest::newRow("Ukrainian") << QStringLiteral("Ukrainian") << true << QStringLiteral("Так") << QStringLiteral("Скасувати");
    QTest::newRow("English") << QStringLiteral("English") << false << QStringLiteral("Yes") << QStringLiteral("Cancel");
    QTest::newRow("unlisted") << QStringLiteral("Klingon") << false << QStringLiteral("Yes") << QStringLiteral("Cancel");
}

void TestShippedLanguages::qtTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, installed);
    QFETCH(QString, yes);
    QFETCH(QString, cancel);
    const auto localizer = shippedLocalizer();
    QtTranslations translations;
    // Another language first: the switch replaces its translation.
    QVERIFY(translations.follow(LanguageLocale::localeOf(*localizer, QStringLiteral("German"))));
    QCOMPARE(translations.follow(LanguageLocale::localeOf(*localizer, language)), installed);
    // Mnemonics aside: a translation may leave them out.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes").remove(u'&'), yes);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestShippedLanguages)
#include "tst_ShippedLanguages.moc"
