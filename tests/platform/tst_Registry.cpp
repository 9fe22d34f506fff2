/*
 * Tests a per-user settings store that keeps keys and typed values in one JSON file under the
 * user's config folder, and a read-only machine-wide view beside it. Before each test, and before
 * each data row, init makes a fresh temporary home and points XDG_CONFIG_HOME and XDG_DATA_HOME
 * into it, so each test starts with no registry file. Most checks compare exact TessaranError
 * texts through the helper failure. FileSizeLimit, folder permissions and runUnprivileged force
 * write failures. The concurrency test starts the separate writer program, whose path the build
 * passes as REGISTRY_WRITER, twice at once.
 */
#include "platform/Registry.h"
#include "platform/TessaranError.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <sys/resource.h>

// QTest::addColumn and QFETCH can carry only types known to the meta-type system, so both the
// value and its optional form must be declared here.
Q_DECLARE_METATYPE(RegistryValue)
Q_DECLARE_METATYPE(std::optional<RegistryValue>)

namespace {

// The key has separators at both ends; other rows and tests reach the same key without them, in
// other case or with doubled separators.
const QString settingsKey = QStringLiteral("\\Software\\Vorkanth\\QZDTessaran\\3.0\\");

// Returns the message of a TessaranError thrown by the action, or a marker text when nothing is
// thrown, so a QCOMPARE against an expected message fails showing the wrong outcome. Exceptions of
// any other type pass through.
QString failure(const std::function<void()> &action)
{
    try {
        action();
    } catch (const TessaranError &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

// A file that cannot be opened reads as an empty array, so comparing a missing file against
// earlier contents fails instead of throwing.
QByteArray contents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Creates the parent folders first, so a test can plant a file where the registry has not yet made
// its folder.
void writeFile(const QString &file, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// Lowers the largest file this process may write, so a write stops half way as on a full disk.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
    // process. Only the soft limit is lowered, which leaves the hard limit free for the destructor
    // to restore the saved value.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Restores the saved limit so the rest of the test and later tests write normally.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    // Limit in force before construction; filled by getrlimit in the constructor.
    rlimit m_saved{};
};

} // namespace

// Each slot is one test; a slot with a matching _data slot runs once per row that the _data slot
// adds.
class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void roundTrip_data();
    void roundTrip();
    void keyPathsAndValueNamesAreCaseBlind_data();
    void keyPathsAndValueNamesAreCaseBlind();
    void readFailures_data();
    void readFailures();

    void openingWithoutCreateNeverCreates();
    void openingWithCreateMakesTheKey();
    void createWritesInitialValuesOnlyForANewKey();
    void keyAboveAStoredKeyExists();
    void writeReplacesValueAndTypeInPlace();
    void deleteValue();

    void fileIsNamedAfterXdgConfigHome();
    void fileDefaultsToDotConfig();
    void replacedFileLeavesNoTemporaryFile();
    void failedWriteKeepsTheOldFile();
    void readOnlyFolderFailsClearly();
    void unusableConfigFolderFailsClearly();
    void damagedFileIsReportedAndKept_data();
    void damagedFileIsReportedAndKept();

    void twoKeyObjectsKeepEachOthersValues();
    void twoProcessesKeepEachOthersValues();

    void machineKeyIsReadOnlyWithBuiltInCommonFiles();

private:
    // Replaced in every init; the previous temporary folder is removed when its QTemporaryDir is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_home;
    // Value given to XDG_CONFIG_HOME; the registry file is expected at its Tessaran/registry.json.
    QString m_config;
    // Value given to XDG_DATA_HOME; the machine-wide key reports it as CommonFilesDir.
    QString m_data;
};

void TestRegistry::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_config = m_home->filePath(QStringLiteral("config"));
    m_data = m_home->filePath(QStringLiteral("data"));
    qputenv("XDG_CONFIG_HOME", m_config.toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_data.toLocal8Bit());
}

// Rows cover each of the three value types and their edges: an empty string, characters that JSON
// must escape (quote, backslash, newline, tab), non-Latin text, and the smallest and largest
// 32-bit integers.
void TestRegistry::roundTrip_data()
{
    QTest::addColumn<RegistryValue>("value");

    QTest::newRow("string") << RegistryValue::string(QStringLiteral("Country"), QStringLiteral("Russia"));
    QTest::newRow("empty string") << RegistryValue::string(QStringLiteral("Skin"), QString());
    QTest::newRow("string with quotes, separators and lines")
        << RegistryValue::string(QStringLiteral("Odd"), QStringLiteral("a \"b\"\\c\nd\te {f}: [g]"));
    QTest::newRow("Cyrillic string") << RegistryValue::string(QStringLiteral("Lang"), QStringLiteral("Русский"));
    QTest::newRow("expandable string")
        << RegistryValue::expandString(QStringLiteral("DevelopmentFolder"), QStringLiteral("%HOME%\\langs"));
    QTest::newRow("integer") << RegistryValue::integer(QStringLiteral("Currency"), 840);
    QTest::newRow("negative integer") << RegistryValue::integer(QStringLiteral("ActData"), -1);
    QTest::newRow("smallest integer")
        << RegistryValue::integer(QStringLiteral("Min"), std::numeric_limits<qint32>::min());
    QTest::newRow("largest integer")
        << RegistryValue::integer(QStringLiteral("Max"), std::numeric_limits<qint32>::max());
}

// Writes through one key object and reads back through a second object opened without
// CreateIfMissing.
void TestRegistry::roundTrip()
{
    QFETCH(RegistryValue, value);

    RegistryKey writer = RegistryKey::currentUser(settingsKey, RegistryOpen::CreateIfMissing);
    // Chooses the write method that matches the row's type; a wrong choice would show up in the
    // valueType check.
    switch (value.type) {
    case RegistryValueType::String:
        writer.writeString(value.name, value.text);
        break;
    case RegistryValueType::ExpandString:
        writer.writeExpandString(value.name, value.text);
        break;
    case RegistryValueType::Integer:
        writer.writeInteger(value.name, value.number);
        break;
    }

    const RegistryKey reader = RegistryKey::currentUser(settingsKey);
    QCOMPARE(reader.valueType(value.name), std::optional<RegistryValueType>(value.type));
    // Exactly one name is expected because init leaves the store empty.
    QCOMPARE(reader.valueNames(), QStringList{value.name});
    // Integers are compared as numbers; both string types are read back with readString.
    if (value.type == RegistryValueType::Integer)
        QCOMPARE(reader.readInteger(value.name), value.number);
    else
        QCOMPARE(reader.readString(value.name), value.text);
}

// Each row pairs the path used for the first write with a spelling that must reach the same key.
void TestRegistry::keyPathsAndValueNamesAreCaseBlind_data()
{
    QTest::addColumn<QString>("writtenPath");
    QTest::addColumn<QString>("readPath");

    QTest::newRow("leading and trailing separators")
        << settingsKey << QStringLiteral("Software\\Vorkanth\\QZDTessaran\\3.0");
    QTest::newRow("without separators at the ends")
        << QStringLiteral("Software\\Vorkanth\\QZDTessaran\\3.0") << settingsKey;
    QTest::newRow("other case") << settingsKey << QStringLiteral("\\SOFTWARE\\vorkanth\\qzdtessaran\\3.0");
    QTest::newRow("doubled separators") << settingsKey << QStringLiteral("Software\\\\Vorkanth\\QZDTessaran\\\\3.0\\\\");
}

void TestRegistry::keyPathsAndValueNamesAreCaseBlind()
{
    QFETCH(QString, writtenPath);
    QFETCH(QString, readPath);

    // Both writes use CreateIfMissing; if the two spellings reached different keys, the second
    // call would make a new key and the list checked below would hold only ActData.
    RegistryKey::currentUser(writtenPath, RegistryOpen::CreateIfMissing).writeInteger(QStringLiteral("ActData"), 5);
    RegistryKey::currentUser(readPath, RegistryOpen::CreateIfMissing).writeString(QStringLiteral("lang"), QStringLiteral("English"));

    const RegistryKey key = RegistryKey::currentUser(readPath);
    QVERIFY(key.exists());
    // Value names are looked up in a case other than the one written.
    QCOMPARE(key.readInteger(QStringLiteral("actdata")), 5);
    QCOMPARE(key.readString(QStringLiteral("LANG")), QStringLiteral("English"));
    // The names keep the case they were written with and come back in write order.
    QCOMPARE(RegistryKey::currentUser(writtenPath).valueNames(),
             (QStringList{QStringLiteral("ActData"), QStringLiteral("lang")}));
}

// Each row gives whether the key is created, the value stored, the read method and the expected
// result or message. A missing key and a missing value give the same message; a fallback is used
// only when the value is absent, so a wrong type still throws, and an expandable string is
// returned unexpanded.
void TestRegistry::readFailures_data()
{
    QTest::addColumn<bool>("keyExists");
    QTest::addColumn<std::optional<RegistryValue>>("stored");
    QTest::addColumn<QString>("readAs");
    QTest::addColumn<QString>("expected");

    const QString name = QStringLiteral("Currency");
    const RegistryValue text = RegistryValue::string(name, QStringLiteral("840"));
    const RegistryValue expandable = RegistryValue::expandString(name, QStringLiteral("%X%"));
    const RegistryValue number = RegistryValue::integer(name, 840);
    const std::optional<RegistryValue> none;
    const QString missing = QStringLiteral("Failed to get data for 'Currency'");
    const QString wrongType = QStringLiteral("Invalid data type for 'Currency'");
    const QString integer = QStringLiteral("integer");
    const QString string = QStringLiteral("string");
    const QString integerOr = QStringLiteral("integerOr");
    const QString stringOr = QStringLiteral("stringOr");
    const QString fallback = QStringLiteral("fallback");

    QTest::newRow("integer: key missing") << false << none << integer << missing;
    QTest::newRow("integer: value missing") << true << none << integer << missing;
    QTest::newRow("integer: stored as string") << true << std::optional(text) << integer << wrongType;
    QTest::newRow("integer: stored as expandable") << true << std::optional(expandable) << integer << wrongType;
    QTest::newRow("integer or fallback: key missing") << false << none << integerOr << QStringLiteral("-1");
    QTest::newRow("integer or fallback: value missing") << true << none << integerOr << QStringLiteral("-1");
    QTest::newRow("integer or fallback: stored") << true << std::optional(number) << integerOr << QStringLiteral("840");
    QTest::newRow("integer or fallback: stored as string") << true << std::optional(text) << integerOr << wrongType;
    QTest::newRow("string: key missing") << false << none << string << missing;
    QTest::newRow("string: value missing") << true << none << string << missing;
    QTest::newRow("string: stored as integer") << true << std::optional(number) << string << wrongType;
    QTest::newRow("string or fallback: key missing") << false << none << stringOr << fallback;
    QTest::newRow("string or fallback: value missing") << true << none << stringOr << fallback;
    QTest::newRow("string or fallback: stored as integer") << true << std::optional(number) << stringOr << wrongType;
    QTest::newRow("string or fallback: expandable, not expanded")
        << true << std::optional(expandable) << stringOr << QStringLiteral("%X%");
}

void TestRegistry::readFailures()
{
    QFETCH(bool, keyExists);
    QFETCH(std::optional<RegistryValue>, stored);
    QFETCH(QString, readAs);
    QFETCH(QString, expected);

    // Creates the key and drops the object at once; rows with keyExists false leave the store
    // empty.
    if (keyExists)
        RegistryKey::currentUser(settingsKey, RegistryOpen::CreateIfMissing);
    // Every row with a stored value also has keyExists true, so this write, on a key opened
    // without CreateIfMissing, finds its key.
    if (stored)
        RegistryKey::currentUser(settingsKey).writeValues({*stored});

    const RegistryKey key = RegistryKey::currentUser(settingsKey);
    const QString name = QStringLiteral("Currency");
    QString outcome;
    // Numbers are turned into text so that one QString column can hold both returned values and
    // error messages; for example the row "integer or fallback: value missing" yields "-1".
    try {
        if (readAs == QLatin1String("integer"))
            outcome = QString::number(key.readInteger(name));
        else if (readAs == QLatin1String("integerOr"))
            outcome = QString::number(key.readIntegerOr(name, -1));
        else if (readAs == QLatin1String("string"))
            outcome = key.readString(name);
        else
            outcome = key.readStringOr(name, QStringLiteral("fallback"));
    } catch (const TessaranError &error) {
        outcome = error.message();
    }
    QCOMPARE(outcome, expected);
}

// On a key opened without CreateIfMissing that does not exist, writes throw, writeValues reports
// the first value of its list, deleteValue returns false, and the key is still absent afterwards.
void TestRegistry::openingWithoutCreateNeverCreates()
{
    RegistryKey key = RegistryKey::currentUser(settingsKey);
    QVERIFY(!key.exists());
    QCOMPARE(failure([&] { key.writeString(QStringLiteral("Country"), QStringLiteral("Russia")); }),
             QStringLiteral("Failed to set data for 'Country'"));
    QCOMPARE(failure([&] {
                 key.writeValues({RegistryValue::integer(QStringLiteral("ActData"), 1),
                                  RegistryValue::integer(QStringLiteral("Currency"), 840)});
             }),
             QStringLiteral("Failed to set data for 'ActData'"));
    QVERIFY(!key.deleteValue(QStringLiteral("Country")));
    QVERIFY(!key.exists());
    QVERIFY(key.valueNames().isEmpty());
}

// CreateIfMissing makes the key, empty, and writes the registry file. After that file is removed,
// a write through a copy of the const key is expected to succeed, and the original object to read
// the new value.
void TestRegistry::openingWithCreateMakesTheKey()
{
    const QString localizerKey = QStringLiteral("Software\\Vorkanth\\Zurivovod");
    const RegistryKey key = RegistryKey::currentUser(localizerKey, RegistryOpen::CreateIfMissing);

    QVERIFY(key.exists());
    QCOMPARE(key.readStringOr(QStringLiteral("DevelopmentFolder"), QString()), QString());
    QVERIFY(!key.valueExists(QStringLiteral("LocalizerAppPath")));
    // An upper-case spelling finds the key that was just made.
    QVERIFY(RegistryKey::currentUser(localizerKey.toUpper()).exists());
    QVERIFY(QFile::exists(m_config + QStringLiteral("/Tessaran/registry.json")));

    QVERIFY(QFile::remove(Registry::currentUserFile()));
    RegistryKey(key).writeString(QStringLiteral("LocalizerAppPath"), QStringLiteral("/opt/localizer"));
    QCOMPARE(key.readString(QStringLiteral("LocalizerAppPath")), QStringLiteral("/opt/localizer"));
}

// create returns true and writes its initial values only when it made the key; the second call
// returns false, so Country keeps "Russia" and Currency is never added.
void TestRegistry::createWritesInitialValuesOnlyForANewKey()
{
    RegistryKey key = RegistryKey::currentUser(settingsKey);
    QVERIFY(key.create({RegistryValue::string(QStringLiteral("Country"), QStringLiteral("Russia")),
                        RegistryValue::integer(QStringLiteral("ActData"), 1)}));
    QVERIFY(!key.create({RegistryValue::string(QStringLiteral("Country"), QStringLiteral("Other")),
                         RegistryValue::integer(QStringLiteral("Currency"), 840)}));

    QCOMPARE(key.readString(QStringLiteral("Country")), QStringLiteral("Russia"));
    QCOMPARE(key.valueNames(), (QStringList{QStringLiteral("Country"), QStringLiteral("ActData")}));
}

// A path that is a prefix of a stored key exists, in any case, but only when it ends on a whole
// component: "Vork" and "3" cut a component short. Values written to the parent do not show in the
// child.
void TestRegistry::keyAboveAStoredKeyExists()
{
    RegistryKey::currentUser(settingsKey, RegistryOpen::CreateIfMissing);

    QVERIFY(RegistryKey::currentUser(QStringLiteral("Software\\Vorkanth")).exists());
    QVERIFY(RegistryKey::currentUser(QStringLiteral("software")).exists());
    QVERIFY(!RegistryKey::currentUser(QStringLiteral("Software\\Vork")).exists());
    QVERIFY(!RegistryKey::currentUser(QStringLiteral("Software\\Vorkanth\\QZDTessaran\\3")).exists());

    RegistryKey parent = RegistryKey::currentUser(QStringLiteral("Software\\Vorkanth"));
    parent.writeString(QStringLiteral("Here"), QStringLiteral("yes"));
    QCOMPARE(parent.readString(QStringLiteral("Here")), QStringLiteral("yes"));
    QVERIFY(RegistryKey::currentUser(settingsKey).valueNames().isEmpty());
}

// Writing an existing name in another case replaces both value and type, while the name keeps its
// first spelling and its place in the list.
void TestRegistry::writeReplacesValueAndTypeInPlace()
{
    RegistryKey key = RegistryKey::currentUser(settingsKey, RegistryOpen::CreateIfMissing);
    key.writeString(QStringLiteral("Country"), QStringLiteral("Russia"));
    key.writeInteger(QStringLiteral("ActData"), 1);
    key.writeString(QStringLiteral("Skin"), QStringLiteral("Blue"));

    // The integer ActData becomes the string "5"; reading it as an integer must now fail with the
    // wrong-type message.
    key.writeString(QStringLiteral("ACTDATA"), QStringLiteral("5"));

    QCOMPARE(key.valueNames(),
             (QStringList{QStringLiteral("Country"), QStringLiteral("ActData"), QStringLiteral("Skin")}));
    QCOMPARE(key.valueType(QStringLiteral("ActData")), std::optional(RegistryValueType::String));
    QCOMPARE(key.readString(QStringLiteral("ActData")), QStringLiteral("5"));
    QCOMPARE(failure([&] { key.readInteger(QStringLiteral("ActData")); }),
             QStringLiteral("Invalid data type for 'ActData'"));
}

// deleteValue matches names in any case, returns false when nothing was removed, and a key with a
// value removed still exists.
void TestRegistry::deleteValue()
{
    RegistryKey key = RegistryKey::currentUser(settingsKey, RegistryOpen::CreateIfMissing);
    key.writeString(QStringLiteral("Country"), QStringLiteral("Russia"));
    key.writeInteger(QStringLiteral("ActData"), 1);

    QVERIFY(key.deleteValue(QStringLiteral("country")));
    QVERIFY(!key.deleteValue(QStringLiteral("Country")));
    QCOMPARE(key.valueNames(), QStringList{QStringLiteral("ActData")});
    QVERIFY(key.exists());
}

// The file name comes from XDG_CONFIG_HOME. Integers are tagged REG_DWORD in the JSON, and since
// JSON escapes backslashes, the raw bytes hold each path separator doubled.
void TestRegistry::fileIsNamedAfterXdgConfigHome()
{
    const QString expected = m_config + QStringLiteral("/Tessaran/registry.json");
    QCOMPARE(Registry::currentUserFile(), expected);

    RegistryKey::currentUser(settingsKey, RegistryOpen::CreateIfMissing).writeInteger(QStringLiteral("ActData"), 3);
    const QByteArray json = contents(expected);
    QVERIFY(json.contains("\"REG_DWORD\""));
    QVERIFY(json.contains("Software\\\\Vorkanth\\\\QZDTessaran\\\\3.0"));
}

// Without XDG_CONFIG_HOME the file goes under HOME's .config. HOME points into the temporary
// folder and the scope guard puts it back; XDG_CONFIG_HOME needs no restoring because init sets it
// again.
void TestRegistry::fileDefaultsToDotConfig()
{
    const QByteArray savedHome = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", m_home->path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("HOME", savedHome); });

    RegistryKey::currentUser(settingsKey, RegistryOpen::CreateIfMissing);
    QVERIFY(QFile::exists(m_home->filePath(QStringLiteral(".config/Tessaran/registry.json"))));
}

// After five writes and a delete the folder must hold registry.json alone; Hidden is included so a
// leftover dot-file would also be caught.
void TestRegistry::replacedFileLeavesNoTemporaryFile()
{
    RegistryKey key = RegistryKey::currentUser(settingsKey, RegistryOpen::CreateIfMissing);
    for (int i = 0; i < 5; ++i)
        key.writeInteger(QStringLiteral("Value%1").arg(i), i);
    key.deleteValue(QStringLiteral("Value0"));

    QCOMPARE(QDir(m_config + QStringLiteral("/Tessaran")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("registry.json")});
    // It holds a proxy's password: no one but the user may read it.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(Registry::currentUserFile()) & others, QFileDevice::Permissions());
}

// The file may grow by only 10 bytes while a 4096-character value is added, so the write must fail
// part way. The file must keep its old bytes, the key must show only Country, and no partial file
// may remain.
void TestRegistry::failedWriteKeepsTheOldFile()
{
    RegistryKey key = RegistryKey::currentUser(settingsKey, RegistryOpen::CreateIfMissing);
    key.writeString(QStringLiteral("Country"), QStringLiteral("Russia"));
    const QByteArray before = contents(Registry::currentUserFile());

    QString message;
    {
        // The limit lives only in this block, so the checks below read and compare files without
        // it.
        const FileSizeLimit limit(before.size() + 10);
        message = failure([&] { key.writeString(QStringLiteral("Big"), QString(4096, QLatin1Char('x'))); });
    }

    // Only the start is fixed; the rest holds the file path and the system's reason.
    QVERIFY2(message.startsWith(QStringLiteral("Failed to set data for 'Big': cannot write the registry file '")),
             qPrintable(message));
    QCOMPARE(contents(Registry::currentUserFile()), before);
    QCOMPARE(key.valueNames(), QStringList{QStringLiteral("Country")});
    QCOMPARE(QDir(m_config + QStringLiteral("/Tessaran")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("registry.json")});
}

// The registry folder is made read and execute only, and the write runs inside runUnprivileged.
// The expected message says the lock could not be taken, and the file and the stored value must be
// unchanged.
void TestRegistry::readOnlyFolderFailsClearly()
{
    RegistryKey key = RegistryKey::currentUser(settingsKey, RegistryOpen::CreateIfMissing);
    key.writeString(QStringLiteral("Country"), QStringLiteral("Russia"));
    const QString folder = m_config + QStringLiteral("/Tessaran");
    const QByteArray before = contents(Registry::currentUserFile());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Write permission is given back on exit so that QTemporaryDir can delete the folder's
    // contents at cleanup.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

    const QString message = failure([&] {
        runUnprivileged([&] { key.writeString(QStringLiteral("Country"), QStringLiteral("France")); });
    });

    QVERIFY2(message.startsWith(QStringLiteral("Failed to set data for 'Country': cannot lock the registry file")),
             qPrintable(message));
    QCOMPARE(contents(Registry::currentUserFile()), before);
    QCOMPARE(key.readString(QStringLiteral("Country")), QStringLiteral("Russia"));
}

// A plain file stands where the registry folder should be; create must fail naming that folder in
// native separators and leave the file's bytes as they were.
void TestRegistry::unusableConfigFolderFailsClearly()
{
    writeFile(m_config + QStringLiteral("/Tessaran"), "not a folder");

    RegistryKey key = RegistryKey::currentUser(settingsKey);
    const QString message = failure([&] { key.create(); });

    QCOMPARE(message, QStringLiteral("Failed to create key 'Software\\Vorkanth\\QZDTessaran\\3.0': cannot create the folder '%1'")
                          .arg(QDir::toNativeSeparators(m_config + QStringLiteral("/Tessaran"))));
    QCOMPARE(contents(m_config + QStringLiteral("/Tessaran")), QByteArray("not a folder"));
}

// Each row holds damaged file contents and the text expected to describe the damage. head opens
// key "A" and its value list, tail closes both; "cut short" omits tail. 4294967296 is 2 to the
// 32nd, beyond any 32-bit integer. Duplicates are matched without regard to case or end
// separators: "A\B" and "\a\b\" are the same key, and the message names the later entry's
// spelling.
void TestRegistry::damagedFileIsReportedAndKept_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("problem");

    const QByteArray head = R"({"format": "Tessaran registry 1", "keys": [{"path": "A", "values": [)";
    const QByteArray tail = "]}]}";
    QTest::newRow("not JSON") << QByteArray("[Software\\Vorkanth]\nCountry=Russia\n")
                              << QStringLiteral("not valid JSON at offset");
    QTest::newRow("cut short") << head + R"({"name": "X", "type": "REG_SZ", "data": "y"})"
                               << QStringLiteral("not valid JSON at offset");
    QTest::newRow("another format") << QByteArray(R"({"keys": []})") << QStringLiteral("it does not declare the format \"Tessaran registry 1\"");
    QTest::newRow("unknown type") << head + R"({"name": "X", "type": "REG_BINARY", "data": "00"})" + tail
                                  << QStringLiteral("value 'X' of key 'A' has the unknown type 'REG_BINARY'");
    QTest::newRow("integer held as text") << head + R"({"name": "X", "type": "REG_DWORD", "data": "1"})" + tail
                                          << QStringLiteral("value 'X' of key 'A' is not a 32-bit integer");
    QTest::newRow("integer with a fraction") << head + R"({"name": "X", "type": "REG_DWORD", "data": 1.5})" + tail
                                             << QStringLiteral("value 'X' of key 'A' is not a 32-bit integer");
    QTest::newRow("integer out of range") << head + R"({"name": "X", "type": "REG_DWORD", "data": 4294967296})" + tail
                                          << QStringLiteral("value 'X' of key 'A' is not a 32-bit integer");
    QTest::newRow("text held as number") << head + R"({"name": "X", "type": "REG_SZ", "data": 1})" + tail
                                         << QStringLiteral("value 'X' of key 'A' is not a text");
    QTest::newRow("value listed twice")
        << head + R"({"name": "X", "type": "REG_SZ", "data": "1"}, {"name": "x", "type": "REG_SZ", "data": "2"})" + tail
        << QStringLiteral("the value 'x' of key 'A' is listed twice");
    QTest::newRow("key listed twice")
        << QByteArray(R"({"format": "Tessaran registry 1", "keys": [{"path": "A\\B"}, {"path": "\\a\\b\\"}]})")
        << QStringLiteral("the key 'a\\b' is listed twice");
}

// A read and a write on the damaged file must both report the same damage, and the file must keep
// its bytes.
void TestRegistry::damagedFileIsReportedAndKept()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, problem);
    writeFile(Registry::currentUserFile(), json);

    const QString damaged = QStringLiteral("the registry file '%1' is damaged: ")
                                .arg(QDir::toNativeSeparators(Registry::currentUserFile()));
    // Key "A" is opened without CreateIfMissing, so the damage is reported on first use of the
    // key.
    RegistryKey key = RegistryKey::currentUser(QStringLiteral("A"));
    const QString read = failure([&] { key.readStringOr(QStringLiteral("X"), QString()); });
    const QString write = failure([&] { key.writeString(QStringLiteral("Y"), QStringLiteral("z")); });

    QVERIFY2(read.startsWith(QStringLiteral("Failed to get data for 'X': ") + damaged + problem), qPrintable(read));
    QVERIFY2(write.startsWith(QStringLiteral("Failed to set data for 'Y': ") + damaged + problem), qPrintable(write));
    QCOMPARE(contents(Registry::currentUserFile()), json);
}

// Two objects for one key, one opened by a lower-case path, write in turn; each must see the
// other's values, so no write may drop values written through the other object.
void TestRegistry::twoKeyObjectsKeepEachOthersValues()
{
    RegistryKey first = RegistryKey::currentUser(settingsKey, RegistryOpen::CreateIfMissing);
    RegistryKey second = RegistryKey::currentUser(settingsKey.toLower());

    first.writeString(QStringLiteral("Country"), QStringLiteral("Russia"));
    second.writeInteger(QStringLiteral("Currency"), 978);
    first.writeInteger(QStringLiteral("ActData"), 2);

    QCOMPARE(second.readString(QStringLiteral("Country")), QStringLiteral("Russia"));
    QCOMPARE(first.readInteger(QStringLiteral("Currency")), 978);
    QCOMPARE(second.readInteger(QStringLiteral("ActData")), 2);
}

// Two writer processes each store 150 values in the same key at the same time, each value as a
// change of its own. All 300 names must be present afterwards; a write from stale contents would
// lose the other process's values.
void TestRegistry::twoProcessesKeepEachOthersValues()
{
    const int count = 150;
    QList<QProcess *> writers;
    for (const QString &prefix : {QStringLiteral("First"), QStringLiteral("Second")}) {
        // Parented to the test object, which deletes the processes when it is destroyed.
        auto *writer = new QProcess(this);
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer->start(QStringLiteral(REGISTRY_WRITER), {settingsKey, prefix, QString::number(count)});
        writers.append(writer);
    }
    for (QProcess *writer : writers) {
        // -1 waits with no time limit.
        QVERIFY(writer->waitForFinished(-1));
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->exitCode(), 0);
    }

    const RegistryKey key = RegistryKey::currentUser(settingsKey);
    QCOMPARE(key.valueNames().size(), 2 * count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(key.readInteger(QStringLiteral("First%1").arg(i)), i);
        QCOMPARE(key.readInteger(QStringLiteral("Second%1").arg(i)), i);
    }
}

// The machine-wide key is reached by a case-blind path with a trailing separator, exists and
// reports XDG_DATA_HOME as CommonFilesDir. Writes and deletes are refused with the read-only
// message, an unrelated path does not exist there, and none of this creates the user's registry
// file.
void TestRegistry::machineKeyIsReadOnlyWithBuiltInCommonFiles()
{
    RegistryKey key = RegistryKey::localMachine(QStringLiteral("software\\microsoft\\windows\\currentversion\\"));

    QVERIFY(key.exists());
    QCOMPARE(key.readString(QStringLiteral("CommonFilesDir")), m_data);
    QCOMPARE(failure([&] { key.writeString(QStringLiteral("CommonFilesDir"), QStringLiteral("/x")); }),
             QStringLiteral("Failed to set data for 'CommonFilesDir': the machine-wide registry is read only"));
    QCOMPARE(failure([&] { key.deleteValue(QStringLiteral("CommonFilesDir")); }),
             QStringLiteral("Failed to set data for 'CommonFilesDir': the machine-wide registry is read only"));
    QVERIFY(!RegistryKey::localMachine(settingsKey).exists());
    QVERIFY(!QFile::exists(Registry::currentUserFile()));
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_Registry.moc"
