// The program as `cmake --install` puts it into a prefix: the layout, the desktop's files
// as their validators read them, and the installed program run from a read-only prefix,
// started by the bus through the installed activation file.
#include "tests/app/InstalledLayout.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The value installedServer passes to both PrivateSessionBus constructors it uses.
constexpr int GraceMs = 1000;

// Exit code and merged output of a child; exitCode keeps -1 unless the child exited normally
// within the wait, so a crash and a time-out both read as -1.
struct Run
{
    int exitCode = -1;
    QString output;
};

// Waits up to 240000 ms (four minutes). Standard error is merged into the output, so the quiet
// check in validators sees messages on either channel. The output is read after the wait, whether
// or not the child finished.
Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (process.waitForFinished(240000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// Every entry below the folder with its size: what a run must leave as it found.
QStringList tree(const QString &folder)
{
    // Lists each entry as its full path and size, with directories given -1 so that only file
    // sizes are compared. Hidden and system entries are included, so a stray dot file or socket
    // also shows. Sorting makes the list independent of the iteration order, so two snapshots of
    // an unchanged folder compare equal.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        entries.append(QStringLiteral("%1 %2").arg(entry.filePath()).arg(entry.isDir() ? -1 : entry.size()));
    }
    entries.sort();
    return entries;
}

// Takes the write permission from everything below the folder, or gives the owner's back.
void setWritable(const QString &folder, bool writable)
{
    // Paths are collected before any permission changes. The folder itself is put first because
    // the iterator lists only what lies below it.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList entries{folder};
    while (it.hasNext())
        entries.append(it.next());
    for (const QString &path : entries) {
        const QFileInfo entry(path);
        // Symbolic links are passed over: changing permissions through a link acts on its target,
        // which may lie outside the prefix.
        if (entry.isSymLink())
            continue;
        QFile::Permissions permissions = entry.permissions();
        // Giving back only the owner's write bit is enough for the temporary folder to be removed
        // at the end; taking away clears every write bit.
        if (writable)
            permissions |= QFile::WriteOwner;
        else
            permissions &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
        QFile::setPermissions(path, permissions);
    }
}

} // namespace

// Each test function checks the one installation made in initTestCase; the prefix stays read-only
// from then until cleanupTestCase.
class tst_Installation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void layout_data();
    void layout();
    void iconSizes_data();
    void iconSizes();
    void activationFileNamesInstalledProgram();
    void validators_data();
    void validators();
    void installedServer_data();
    void installedServer();

private:
    // Maps a prefix-relative path such as "bin/tessaran" to its place in the temporary prefix.
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

    // Deleted with its contents when the test object is destroyed, which needs the write
    // permission that cleanupTestCase gives back.
    QTemporaryDir m_prefix;
    // Snapshot of the read-only prefix; installedServer compares the prefix against it after each
    // run.
    QStringList m_installedTree;
};

void tst_Installation::initTestCase()
{
    // A failure in initTestCase stops the whole test case, so every later function can assume a
    // complete installation.
    QVERIFY(m_prefix.isValid());
    // CMAKE_COMMAND_PATH and BUILD_DIR are string macros from the build; the install output is
    // shown only when the install fails.
    const Run install = run(QStringLiteral(CMAKE_COMMAND_PATH),
                            {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    // The prefix belongs to the system: the program must run without writing into it.
    setWritable(m_prefix.path(), false);
    // Taken after the permissions were changed, so the later comparisons see only what a run of
    // the program adds, removes or resizes.
    m_installedTree = tree(m_prefix.path());
}

void tst_Installation::cleanupTestCase()
{
    // Must run before m_prefix is destroyed, or the read-only entries could not be deleted.
    setWritable(m_prefix.path(), true);
}

void tst_Installation::layout_data()
{
    QTest::addColumn<QString>("file");
    // Rows are named by the path, so a failing row names the missing file.
    for (const QString &file : InstalledLayout::files())
        QTest::newRow(qPrintable(file)) << file;
}

void tst_Installation::layout()
{
    QFETCH(QString, file);
    const QFileInfo entry(installed(file));
    // False both for a missing entry and for a directory in the file's place.
    QVERIFY2(entry.isFile(), qPrintable(entry.filePath()));
    QVERIFY(entry.size() > 0);
    // Only programs under bin/ must carry an execute bit.
    if (file.startsWith(QLatin1String("bin/")))
        QVERIFY(entry.isExecutable());
}

void tst_Installation::iconSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : InstalledLayout::IconSizes)
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void tst_Installation::iconSizes()
{
    QFETCH(int, size);
    // A missing or unreadable file gives a null image whose size is 0 by 0, so the comparison
    // fails there; a row of 48 needs exactly 48 by 48 pixels.
    const QImage icon(installed(InstalledLayout::iconFile(size)));
    QCOMPARE(icon.size(), QSize(size, size));
    // Checked first because an image without alpha reports 255 for every pixel, which would let
    // the middle-pixel check pass on any picture.
    QVERIFY(icon.hasAlphaChannel());
    // Drawn, not blank: the middle of the ledger is opaque.
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void tst_Installation::activationFileNamesInstalledProgram()
{
    QFile service(installed(InstalledLayout::ServiceFile));
    QVERIFY(service.open(QIODevice::ReadOnly));
    // Empty lines are dropped, so a trailing newline or a blank line does not change the
    // comparison.
    const QStringList lines = QString::fromUtf8(service.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The expected Exec path lies in the temporary prefix. The file therefore passes only if the
    // install wrote the --prefix given in initTestCase into it, quoted and followed by -Embedding.
    QCOMPARE(lines, QStringList({QStringLiteral("[D-BUS Service]"), QStringLiteral("Name=Tessaran.TesaranAutomation"),
                                 QStringLiteral("Exec='%1' -Embedding").arg(installed(QStringLiteral("bin/tessaran")))}));
}

void tst_Installation::validators_data()
{
    // Each row names a validator, its fixed arguments and the installed file, which validators
    // appends as the last argument.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    // quiet: a sound file gives no output at all.
    QTest::addColumn<bool>("quiet");
    // appstreamcli is judged by its exit code alone, since its row is not quiet; the other two
    // must also print nothing.
    QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList()
                                   << QStringLiteral("share/applications/%1.desktop").arg(InstalledLayout::AppId) << true;
    QTest::newRow("AppStream data") << "appstreamcli" << QStringList{"validate", "--no-net"}
                                    << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(InstalledLayout::AppId) << false;
    // With -z, groff formats the page without writing it, and -ww turns on all warnings. Any
    // complaint about the page therefore reaches the merged output and fails the quiet check.
    QTest::newRow("manual page") << "groff" << QStringList{"-man", "-ww", "-z"}
                                 << QStringLiteral("share/man/man1/tessaran.1") << true;
}

void tst_Installation::validators()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(bool, quiet);
    // Searched on PATH; an empty result fails the row with a hint instead of running nothing.
    const QString found = QStandardPaths::findExecutable(program);
    QVERIFY2(!found.isEmpty(), qPrintable(program + QStringLiteral(" is missing (./check.sh installs it)")));
    // Appending to the fetched copy of the arguments leaves the row data unchanged.
    const Run check = run(found, arguments << installed(file));
    QVERIFY2(check.exitCode == 0, qPrintable(check.output));
    if (quiet)
        QVERIFY2(check.output.isEmpty(), qPrintable(check.output));
}

void tst_Installation::installedServer_data()
{
    // registerCopy chooses whether the bus is built with the program copy, whose registration the
    // bus finds before the installed activation file.
    QTest::addColumn<bool>("registerCopy");
    // A skin the user installed before the first start.
    QTest::addColumn<QString>("ownSkin");
    // The skin files registered in the user's settings after the start, and those not.
    QTest::addColumn<QStringList>("registered");
    QTest::addColumn<QStringList>("unregistered");
    // The skins the install ships; each row says which of them must appear in registry.json after
    // the first start.
    const QStringList shipped{"Blue.rcc", "Dark.rcc", "HighContrast.rcc"};
    // With no copy and no skin of the user's own, all shipped skins get registered. With Dark.rcc
    // installed first, only that one is. When the copy serves, none of them is registered.
    QTest::newRow("installed activation file") << false << QString() << shipped << QStringList();
    QTest::newRow("a user's own skins are kept") << false << "Dark.rcc" << QStringList{"Dark.rcc"}
                                                 << QStringList{"Blue.rcc", "HighContrast.rcc"};
    QTest::newRow("a user's registration wins") << true << QString() << QStringList() << shipped;
}

// The bus finds the installed activation file through $XDG_DATA_DIRS, as a desktop
// session's bus does; a copy registered with -RegServer is found first.
void tst_Installation::installedServer()
{
    QFETCH(bool, registerCopy);
    QFETCH(QString, ownSkin);
    QFETCH(QStringList, registered);
    QFETCH(QStringList, unregistered);
    ProgramCopy copy;
    QVERIFY(copy.isValid());
    std::unique_ptr<PrivateSessionBus> bus = registerCopy ? std::make_unique<PrivateSessionBus>(copy, GraceMs)
                                                          : std::make_unique<PrivateSessionBus>(GraceMs);
    // The bus looks for activation files under the installed share folder, where the install put
    // the service file.
    bus->setVariable(QStringLiteral("XDG_DATA_DIRS"), installed(QStringLiteral("share")));
    if (!ownSkin.isEmpty()) {
        // Runs the installed skins tool before the server first starts, so the first start finds
        // the user's skin already in place; the tool must exit with 0.
        QCOMPARE(bus->runProgram(installed(QStringLiteral("bin/tessaran-skins")),
                                 {QStringLiteral("install"), installed(QStringLiteral("share/Vorkanth/Skins/") + ownSkin)}),
                 0);
    }
    QVERIFY2(bus->start(), qPrintable(bus->errorString()));

    QDBusConnection client = bus->connectClient();
    // The country catalogue comes from create.sql: found, the store was made from it.
    const QDBusMessage reply = PrivateSessionBus::call(client, QStringLiteral("GetLetterCodeBySpecName"),
                                                       {QStringLiteral("CountryName_International"), QStringLiteral("Russia")});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    QCOMPARE(reply.arguments().value(0).toString(), QStringLiteral("RUB"));

    // 0 means the bus reports no server process.
    const qint64 server = bus->serverProcess();
    QVERIFY(server != 0);
    const QString expected = registerCopy ? copy.executable() : installed(QStringLiteral("bin/tessaran"));
    // /proc/<pid>/exe resolves to the file the server runs from. The expected path is
    // canonicalized too, because the temporary prefix may lie below a symbolic link. If a
    // different program served, this comparison fails.
    QCOMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(server)), QFileInfo(expected).canonicalFilePath());

    // A registered copy keeps its data in its own folder; the installed program keeps it under
    // Tessaran/data in the bus's data home, outside the read-only prefix.
    const QString dataFolder = registerCopy ? copy.dataFolder() : bus->dataHome() + QStringLiteral("/Tessaran/data");
    QVERIFY2(QFileInfo::exists(dataFolder + QStringLiteral("/tessaran-store.complete")), qPrintable(dataFolder));
    // An installed copy's first start registers the skins it ships, unless the user has some.
    QFile registry(bus->configHome() + QStringLiteral("/Tessaran/registry.json"));
    // A missing registry.json reads as empty text: every registered skin then fails and every
    // unregistered one passes.
    const QString settings = registry.open(QIODevice::ReadOnly) ? QString::fromUtf8(registry.readAll()) : QString();
    // Plain substring checks, so "Dark.rcc" counts wherever it appears in the file.
    for (const QString &skin : registered)
        QVERIFY2(settings.contains(skin), qPrintable(skin));
    for (const QString &skin : unregistered)
        QVERIFY2(!settings.contains(skin), qPrintable(skin));
    bus->disconnectClient(client);
    // Any file the run created, removed or resized inside the prefix makes the two sorted lists
    // differ.
    QCOMPARE(tree(m_prefix.path()), m_installedTree);
}

QTEST_GUILESS_MAIN(tst_Installation)
#include "tst_installation.moc"
