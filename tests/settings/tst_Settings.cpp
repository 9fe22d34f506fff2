/*
 * Checks how LoadSettings and SaveSettings keep five settings (Country, ActData, Currency, Lang
 * and Skin) under one key of the Registry layer, whose store lives under XDG_CONFIG_HOME. init
 * gives every test and every row a fresh temporary config folder, so each starts with no stored
 * key. The first load stores the defaults, using the given language when there is one, and returns
 * them. Later loads only read: they fall back to the default for a missing value and throw on a
 * value of the wrong type. describe turns settings into one string, so a failed comparison shows
 * every field.
 */
#include "platform/Registry.h"
#include "platform/TessaranError.h"
#include "settings/TessaranSettings.h"
#include "tests/support/Unprivileged.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

Q_DECLARE_METATYPE(TessaranSettings)
Q_DECLARE_METATYPE(std::optional<RegistryValue>)

namespace {

// The exact path settingsKeyPath() must return, outer backslashes included. The error message in
// the last test names the same key without them.
const QString storedSettingsKey = QStringLiteral("\\Software\\Vorkanth\\QZDTessaran\\3.0\\");

// A missing or unreadable store reads as empty, so comparing two reads shows whether anything was
// written in between.
QByteArray registryFileContents()
{
    QFile in(Registry::currentUserFile());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Joins the fields with |. The defaults give Russia|1|840|Russian| with an empty Skin at the end.
QString describe(const TessaranSettings &s)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(s.Country).arg(s.ActData).arg(s.Currency).arg(s.Lang, s.Skin);
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void firstStartStoresAndLoadsDefaults();
    void firstStartBesideOtherKeys();
    void firstStartTakesTheLanguageGiven_data();
    void firstStartTakesTheLanguageGiven();
    void saveThenLoad_data();
    void saveThenLoad();
    void saveReplacesTypesAndKeepsOtherValues();
    void saveRecreatesAGoneKey();
    void loadOfAStoredValue_data();
    void loadOfAStoredValue();
    void loadNeverWritesWhenTheKeyExists();
    void saveIntoAnUnwritableFolderFailsClearly();

private:
    std::unique_ptr<QTemporaryDir> m_config;
};

// Qt Test calls init before each test function and each data row. XDG_CONFIG_HOME is pointed at
// the new folder, and replacing m_config removes the previous folder along with its store.
void TestSettings::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
}

void TestSettings::firstStartStoresAndLoadsDefaults()
{
    // The defaults: Russia, ActData 1, Currency 840, Russian and no skin.
    const TessaranSettings expected{QStringLiteral("Russia"), 1, 840, QStringLiteral("Russian"), QString()};
    QCOMPARE(describe(TessaranSettings::defaults()), describe(expected));
    QCOMPARE(settingsKeyPath(), storedSettingsKey);

    QCOMPARE(describe(LoadSettings()), describe(expected));

    // The first load wrote all five values in field order: strings for the three texts, integers
    // for the two codes. The second load reads them back unchanged.
    const RegistryKey key = RegistryKey::currentUser(storedSettingsKey);
    QCOMPARE(key.valueNames(), (QStringList{QStringLiteral("Country"), QStringLiteral("ActData"),
                                            QStringLiteral("Currency"), QStringLiteral("Lang"),
                                            QStringLiteral("Skin")}));
    QCOMPARE(key.valueType(QStringLiteral("Country")), std::optional(RegistryValueType::String));
    QCOMPARE(key.valueType(QStringLiteral("ActData")), std::optional(RegistryValueType::Integer));
    QCOMPARE(key.valueType(QStringLiteral("Currency")), std::optional(RegistryValueType::Integer));
    QCOMPARE(key.valueType(QStringLiteral("Lang")), std::optional(RegistryValueType::String));
    QCOMPARE(key.valueType(QStringLiteral("Skin")), std::optional(RegistryValueType::String));
    QCOMPARE(describe(LoadSettings()), describe(expected));
}

void TestSettings::firstStartBesideOtherKeys()
{
    // A value under a sibling key in the same store. The first-start write must leave it in place.
    RegistryKey::currentUser(QStringLiteral("Software\\Vorkanth\\Zurivovod"), RegistryOpen::CreateIfMissing)
        .writeString(QStringLiteral("DevelopmentFolder"), QStringLiteral("/dev/langs"));

    QCOMPARE(describe(LoadSettings()), describe(TessaranSettings::defaults()));
    QCOMPARE(RegistryKey::currentUser(QStringLiteral("Software\\Vorkanth\\Zurivovod"))
                 .readString(QStringLiteral("DevelopmentFolder")),
             QStringLiteral("/dev/langs"));
}

// The language of the user's locale, when a language file matches it; later starts keep
// the stored one.
void TestSettings::firstStartTakesTheLanguageGiven_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("English") << QStringLiteral("English") << QStringLiteral("English");
    QTest::newRow("German") << QStringLiteral("German") << QStringLiteral("German");
    QTest::newRow("none matches") << QString() << QStringLiteral("Russian");
}

void TestSettings::firstStartTakesTheLanguageGiven()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    // The given language is stored on first start, or Russian when none is given. The third call,
    // given Ukrainian, shows that a stored Lang wins over a later given one.
    QCOMPARE(LoadSettings(given).Lang, stored);
    QCOMPARE(RegistryKey::currentUser(storedSettingsKey).readString(QStringLiteral("Lang")), stored);
    QCOMPARE(LoadSettings(QStringLiteral("Ukrainian")).Lang, stored);
}

void TestSettings::saveThenLoad_data()
{
    QTest::addColumn<TessaranSettings>("settings");

    QTest::newRow("VAT, euro, English, no skin")
        << TessaranSettings{QStringLiteral("Germany"), 5, 978, QStringLiteral("English"), QStringLiteral("No skin")};
    QTest::newRow("a registered skin") << TessaranSettings{QStringLiteral("Russia"), 1, 643, QStringLiteral("Russian"),
                                                           QStringLiteral("Office 2007 Blue")};
    // Empty strings and zeros must come back as they are, not be taken for missing values and
    // replaced by the defaults.
    QTest::newRow("empty texts and zero codes") << TessaranSettings{QString(), 0, 0, QString(), QString()};
    QTest::newRow("Cyrillic names") << TessaranSettings{QStringLiteral("Россия"), 6, 840, QStringLiteral("Русский"),
                                                        QStringLiteral("Зима")};
    // ActData and Currency at both ends of qint32 check that the integers keep their full range
    // and sign.
    QTest::newRow("extreme integers")
        << TessaranSettings{QStringLiteral("X"), std::numeric_limits<qint32>::min(),
                            std::numeric_limits<qint32>::max(), QStringLiteral("Y"), QStringLiteral("Z")};
}

void TestSettings::saveThenLoad()
{
    QFETCH(TessaranSettings, settings);
    // Stores the defaults first, so the save writes over values that are already there.
    LoadSettings();

    SaveSettings(settings);

    QCOMPARE(describe(LoadSettings()), describe(settings));
}

void TestSettings::saveReplacesTypesAndKeepsOtherValues()
{
    RegistryKey key = RegistryKey::currentUser(storedSettingsKey, RegistryOpen::CreateIfMissing);
    // An integer Country and string ActData and Currency are the wrong types for these fields.
    // Window is a value the settings do not own.
    key.writeValues({RegistryValue::integer(QStringLiteral("Country"), 7),
                     RegistryValue::string(QStringLiteral("ActData"), QStringLiteral("5")),
                     RegistryValue::expandString(QStringLiteral("Currency"), QStringLiteral("978")),
                     RegistryValue::string(QStringLiteral("Window"), QStringLiteral("kept"))});
    const TessaranSettings settings{QStringLiteral("France"), 5, 978, QStringLiteral("English"), QString()};

    // Every field is written again with its own type, so the following load, which throws on a
    // wrong type, succeeds. Lang and Skin, absent before, are created.
    SaveSettings(settings);

    QCOMPARE(describe(LoadSettings()), describe(settings));
    QCOMPARE(key.valueType(QStringLiteral("ActData")), std::optional(RegistryValueType::Integer));
    QCOMPARE(key.readString(QStringLiteral("Window")), QStringLiteral("kept"));
}

void TestSettings::saveRecreatesAGoneKey()
{
    const TessaranSettings settings{QStringLiteral("France"), 2, 978, QStringLiteral("English"), QStringLiteral("No skin")};

    // init left no key at all, so SaveSettings has to create it, not only write into it.
    SaveSettings(settings);

    QVERIFY(RegistryKey::currentUser(storedSettingsKey).exists());
    QCOMPARE(describe(LoadSettings()), describe(settings));
}

void TestSettings::loadOfAStoredValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<RegistryValue>>("stored");
    QTest::addColumn<QString>("outcome");

    // Three kinds of stored value: the string 9, the expandable string %HOME% and the integer 9.
    const std::optional<RegistryValue> missing;
    const auto text = [](const char *name) { return std::optional(RegistryValue::string(QLatin1String(name), QStringLiteral("9"))); };
    const auto expandable = [](const char *name) {
        return std::optional(RegistryValue::expandString(QLatin1String(name), QStringLiteral("%HOME%")));
    };
    const auto integer = [](const char *name) { return std::optional(RegistryValue::integer(QLatin1String(name), 9)); };
    const QString defaults = describe(TessaranSettings::defaults());

    const auto row = [](const char *tag, const QString &name, const std::optional<RegistryValue> &stored,
                        const QString &outcome) { QTest::newRow(tag) << name << stored << outcome; };
    row("Country missing", QStringLiteral("Country"), missing, defaults);
    row("Country as integer", QStringLiteral("Country"), integer("Country"), QStringLiteral("Invalid data type for 'Country'"));
    // The text fields take an expandable string as it is, unexpanded. The integer fields below
    // refuse both kinds of string.
    row("Country expandable", QStringLiteral("Country"), expandable("Country"), QStringLiteral("%HOME%|1|840|Russian|"));
    row("ActData missing", QStringLiteral("ActData"), missing, defaults);
    row("ActData as string", QStringLiteral("ActData"), text("ActData"), QStringLiteral("Invalid data type for 'ActData'"));
    row("ActData expandable", QStringLiteral("ActData"), expandable("ActData"), QStringLiteral("Invalid data type for 'ActData'"));
    row("ActData stored", QStringLiteral("ActData"), integer("ActData"), QStringLiteral("Russia|9|840|Russian|"));
    row("Currency missing", QStringLiteral("Currency"), missing, defaults);
    row("Currency as string", QStringLiteral("Currency"), text("Currency"), QStringLiteral("Invalid data type for 'Currency'"));
    row("Lang missing", QStringLiteral("Lang"), missing, defaults);
    row("Lang as integer", QStringLiteral("Lang"), integer("Lang"), QStringLiteral("Invalid data type for 'Lang'"));
    row("Skin missing", QStringLiteral("Skin"), missing, defaults);
    row("Skin as integer", QStringLiteral("Skin"), integer("Skin"), QStringLiteral("Invalid data type for 'Skin'"));
    row("Skin stored", QStringLiteral("Skin"), text("Skin"), QStringLiteral("Russia|1|840|Russian|9"));
}

// Starts from the stored defaults with one value removed or replaced.
void TestSettings::loadOfAStoredValue()
{
    QFETCH(QString, name);
    QFETCH(std::optional<RegistryValue>, stored);
    QFETCH(QString, outcome);
    // Stores the defaults, then removes or overwrites one value. deleteValue must report that the
    // value was there.
    LoadSettings();
    RegistryKey key = RegistryKey::currentUser(storedSettingsKey);
    if (stored)
        key.writeValues({*stored});
    else
        QVERIFY(key.deleteValue(name));
    // The store's bytes before the load must equal those after it, whether the load fell back to a
    // default or threw.
    const QByteArray before = registryFileContents();

    QString loaded;
    try {
        loaded = describe(LoadSettings());
    } catch (const TessaranError &error) {
        loaded = error.message();
    }

    QCOMPARE(loaded, outcome);
    QCOMPARE(registryFileContents(), before);
}

void TestSettings::loadNeverWritesWhenTheKeyExists()
{
    SaveSettings(TessaranSettings{QStringLiteral("France"), 3, 978, QStringLiteral("English"), QString()});
    const QString folder = m_config->filePath(QStringLiteral("Tessaran"));
    // Leaves the settings folder readable and enterable, but not writable.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Restores the write bit when the test ends, so the temporary folder can be removed.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

    TessaranSettings loaded;
    // Run through runUnprivileged, since a process with root rights would pass the missing write
    // bit anyway. The load must still return the stored France.
    runUnprivileged([&] { loaded = LoadSettings(); });
    QCOMPARE(loaded.Country, QStringLiteral("France"));
}

void TestSettings::saveIntoAnUnwritableFolderFailsClearly()
{
    // A plain file takes the settings folder's name, so the folder cannot be created.
    QFile blocker(m_config->filePath(QStringLiteral("Tessaran")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QString message;
    // If the save does not throw, message stays empty and the check below fails.
    try {
        SaveSettings(TessaranSettings::defaults());
    } catch (const TessaranError &error) {
        message = error.message();
    }

    QVERIFY2(message.startsWith(QStringLiteral("Failed to create key 'Software\\Vorkanth\\QZDTessaran\\3.0': cannot create the folder")),
             qPrintable(message));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_Settings.moc"
