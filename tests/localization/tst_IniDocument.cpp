/*
 * Checks IniDocument, which reads sectioned key=value profiles from a UTF-16 file (loadUtf16), a
 * UTF-8 file (loadText) or a string (fromText). Lookups go through contains, value and readString
 * with a fallback, and listings through sectionNames and keyNames; the three lookups must agree on
 * every row. Section and key names are compared without letter case, Latin and Cyrillic alike, yet
 * listed in their spelling from the file; a repeated section replaces the earlier one whole. A
 * missing file reads as empty, while a path that cannot be read throws TessaranError.
 */
#include "tests/support/LanguageFixtures.h"

#include "platform/IniDocument.h"
#include "platform/TessaranError.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace LanguageFixtures;

class TestIniDocument : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for the whole object; each test uses its own file name inside it.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void encodingsAndLineEndsReadTheSame_data();
    void encodingsAndLineEndsReadTheSame();
    void profileRules_data();
    void profileRules();
    void repeatedSectionReplacesTheEarlierOneWhole();
    void namesKeepTheirSpellingForListing();
    void missingFileReadsEmpty();
    void unreadableFileThrows();
    void plainTextLoaderReadsUtf8();
};

void TestIniDocument::encodingsAndLineEndsReadTheSame_data()
{
    // Every pairing of byte-order mark and line end (CR LF, LF, lone CR) must read identically.
    QTest::addColumn<bool>("withBom");
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("BOM, CR LF") << true << QStringLiteral("\r\n");
    QTest::newRow("BOM, LF") << true << QStringLiteral("\n");
    QTest::newRow("BOM, CR") << true << QStringLiteral("\r");
    QTest::newRow("no BOM, CR LF") << false << QStringLiteral("\r\n");
    QTest::newRow("no BOM, LF") << false << QStringLiteral("\n");
    QTest::newRow("no BOM, CR") << false << QStringLiteral("\r");
}

void TestIniDocument::encodingsAndLineEndsReadTheSame()
{
    QFETCH(bool, withBom);
    QFETCH(QString, lineEnd);
    const QString file = path(QStringLiteral("enc.lng"));
    writeUtf16(file, QStringLiteral("[main]\nLangName=Русский\n\n[String]\nEditing=Редактировать\nLast=end"),
               withBom, lineEnd);

    const IniDocument document = IniDocument::loadUtf16(file);
    QCOMPARE(document.sectionNames(), QStringList({QStringLiteral("main"), QStringLiteral("String")}));
    // The byte-order mark must not stick to the first section's name.
    QCOMPARE(document.readString(QStringLiteral("main"), QStringLiteral("LangName")), QStringLiteral("Русский"));
    QCOMPARE(document.readString(QStringLiteral("String"), QStringLiteral("Editing")), QStringLiteral("Редактировать"));
    // The last line has no line end.
    QCOMPARE(document.readString(QStringLiteral("String"), QStringLiteral("Last")), QStringLiteral("end"));
    // Only Editing and Last: the blank line between sections adds no entry.
    QCOMPARE(document.keyNames(QStringLiteral("String")).size(), 2);
}

void TestIniDocument::profileRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected");

    // The line splits at its first "=", so the text keeps the later one.
    QTest::newRow("first = splits, text keeps later ones")
        << "[s]\nformula = a = b" << "s" << "formula" << true << "a = b";
    QTest::newRow("names and texts are trimmed")
        << "  [  spaced  ]  \n\t key \t=\t text \t" << "spaced" << "key" << true << "text";
    QTest::newRow("empty text is an entry")
        << "[s]\nEmpty=" << "s" << "Empty" << true << "";
    QTest::newRow("comment line is no entry")
        << "[s]\n;hidden=1" << "s" << ";hidden" << false << "";
    QTest::newRow("indented comment is no entry")
        << "[s]\n   ; hidden=1" << "s" << "; hidden" << false << "";
    QTest::newRow("line without = defines nothing")
        << "[s]\njust words" << "s" << "just words" << false << "";
    // Entries before any header belong to no section, not even the empty-named one that "[]" opens
    // below.
    QTest::newRow("entries before the first section are ignored")
        << "early=1\n[s]\nlate=2" << "" << "early" << false << "";
    // Keys match without letter case, so "K" replaces "k".
    QTest::newRow("later key in a section wins")
        << "[s]\nk=first\nK=second" << "s" << "k" << true << "second";
    QTest::newRow("Latin names are case-blind")
        << "[String]\nEditing=x" << "STRING" << "editing" << true << "x";
    QTest::newRow("Cyrillic names are case-blind")
        << "[Меню]\nУдалить=x" << "мЕНЮ" << "УДАЛИТЬ" << true << "x";
    QTest::newRow("empty section name")
        << "[]\nKey=x" << "" << "key" << true << "x";
    // A line with text after its closing bracket opens no section, so k stays in [s].
    QTest::newRow("bracket inside a line opens no section")
        << "[s]\n[t] x\nk=1" << "s" << "k" << true << "1";
    QTest::newRow("texts keep inner brackets and semicolons")
        << "[s]\nk=[a]; b" << "s" << "k" << true << "[a]; b";
}

void TestIniDocument::profileRules()
{
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, expected);

    // Each row is checked three ways; when the entry is missing, readString must return the
    // fallback.
    const IniDocument document = IniDocument::fromText(text);
    QCOMPARE(document.contains(section, key), found);
    const std::optional<QString> value = document.value(section, key);
    QCOMPARE(value.has_value(), found);
    if (found) {
        QCOMPARE(*value, expected);
        // An empty text is still an entry, never the fallback.
        QCOMPARE(document.readString(section, key, QStringLiteral("fallback")), expected);
    } else {
        QCOMPARE(document.readString(section, key, QStringLiteral("fallback")), QStringLiteral("fallback"));
    }
}

void TestIniDocument::repeatedSectionReplacesTheEarlierOneWhole()
{
    // "[string]" reopens "String" regardless of case and discards its earlier entries, Old among
    // them.
    const IniDocument document = IniDocument::fromText(
        QStringLiteral("[String]\nOld=1\nShared=early\n[Other]\nx=1\n[string]\nShared=late\nNew=2"));
    QVERIFY(!document.contains(QStringLiteral("String"), QStringLiteral("Old")));
    QCOMPARE(document.readString(QStringLiteral("String"), QStringLiteral("Shared")), QStringLiteral("late"));
    QCOMPARE(document.readString(QStringLiteral("String"), QStringLiteral("New")), QStringLiteral("2"));
    // The keys listed are only those of the later section, in their order.
    QCOMPARE(document.keyNames(QStringLiteral("STRING")), QStringList({QStringLiteral("Shared"), QStringLiteral("New")}));
    // String and Other: the repeat adds no third section.
    QCOMPARE(document.sectionNames().size(), 2);
}

void TestIniDocument::namesKeepTheirSpellingForListing()
{
    // R01235 and r01235 are one key. The later value 978 wins and the later spelling is listed, in
    // the first one's place.
    const IniDocument document = IniDocument::fromText(QStringLiteral("[Codes]\nR01235=840\nr01235=978\nR01239=978"));
    QVERIFY(document.hasSection(QStringLiteral("codes")));
    QCOMPARE(document.sectionNames(), QStringList({QStringLiteral("Codes")}));
    QCOMPARE(document.keyNames(QStringLiteral("Codes")), QStringList({QStringLiteral("r01235"), QStringLiteral("R01239")}));
    QCOMPARE(document.readString(QStringLiteral("Codes"), QStringLiteral("R01235")), QStringLiteral("978"));
}

void TestIniDocument::missingFileReadsEmpty()
{
    // A missing file is no error for either loader, unlike the folder case below.
    QVERIFY(IniDocument::loadUtf16(path(QStringLiteral("absent.lng"))).isEmpty());
    QVERIFY(IniDocument::loadText(path(QStringLiteral("absent.ini"))).isEmpty());
}

void TestIniDocument::unreadableFileThrows()
{
    // A folder where a file is expected exists but cannot be read as one.
    const QString folder = path(QStringLiteral("folder.lng"));
    // A directory exists at the file's path, so opening it fails, and that failure throws instead
    // of reading as empty.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY_THROWS_EXCEPTION(TessaranError, IniDocument::loadUtf16(folder));
    QVERIFY_THROWS_EXCEPTION(TessaranError, IniDocument::loadText(folder));
}

void TestIniDocument::plainTextLoaderReadsUtf8()
{
    const QString file = path(QStringLiteral("plain.ini"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Raw UTF-8 bytes with a byte-order mark and CR LF, LF and lone CR line ends; the blanks
    // around "=" are trimmed.
    out.write("\xEF\xBB\xBF[Валюты]\r\nR01235 = 840\nИмя=Доллар США\r");
    out.close();

    const IniDocument document = IniDocument::loadText(file);
    QCOMPARE(document.sectionNames(), QStringList({QStringLiteral("Валюты")}));
    QCOMPARE(document.readString(QStringLiteral("валюты"), QStringLiteral("r01235")), QStringLiteral("840"));
    QCOMPARE(document.readString(QStringLiteral("ВАЛЮТЫ"), QStringLiteral("имя")), QStringLiteral("Доллар США"));
}

// A console application object is enough for these tests.
QTEST_GUILESS_MAIN(TestIniDocument)
#include "tst_IniDocument.moc"
