// How the store is opened and made: creation all or nothing, stores of an earlier
// release, unwritable and full disks, the files' modes, option files and file access.
// Each start is its own process: the embedded server opens one data folder per process.
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One run of the probe program: its exit code and its trimmed standard output and standard error.
struct Result
{
    int exitCode;
    QString out;
    QString err;
};

// Runs the STORE_PROBE program with the folder as its first argument, followed by args; a run that
// does not finish within 120 seconds stops the whole test run.
Result probe(const QString &folder, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(STORE_PROBE), QStringList{folder} + args);
    if (!p.waitForFinished(120000))
        qFatal("store_probe did not finish");
    // A crash gives -1, so it can never pass as exit code 0 or 1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

QByteArray shippedScript()
{
    // The built create.sql from TESSARAN_PROGRAM_DIR; every test that creates a store needs it, so
    // its absence is fatal.
    QFile f(qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + QStringLiteral("/create.sql"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no built create.sql");
    return f.readAll();
}

void writeScript(const QString &folder, const QByteArray &text)
{
    // Put in the folder that probe receives; truncated so a second call replaces the earlier
    // script.
    QFile f(folder + QStringLiteral("/create.sql"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write create.sql");
    f.write(text);
}

// A small file system of its own, as root only (CI runs as root).
class SmallDisk
{
public:
    // Mounts a tmpfs of the given size over the folder only when the effective uid is 0; otherwise
    // nothing is mounted and mounted() is false, so the caller can skip.
    SmallDisk(const QString &folder, const char *size) : m_folder(folder)
    {
        if (geteuid() != 0)
            return;
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        m_mounted = mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        // A lazy detach, so files still open under the folder do not stop the unmount.
        if (m_mounted)
            umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    bool makeReadOnly()
    {
        // Remounts the same tmpfs read-only, keeping the files already written.
        return mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

QStringList lines(const QString &text)
{
    // Empty lines are dropped, so trailing newlines never add items.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A program folder holding the shipped script and the data folder the first release
// made (kept in the repository).
bool unpackFirstRelease(const QString &folder)
{
    // The script is written first so the store can be made again when needed; tar unpacks the data
    // folder next to it, and true comes back only when tar finished with exit code 0.
    writeScript(folder, shippedScript());
    QProcess tar;
    tar.start(QStringLiteral("tar"), {QStringLiteral("-xJf"),
                                      qEnvironmentVariable("TESSARAN_SOURCE_DIR") + QStringLiteral("/tests/store/data-folder-v1.tar.xz"),
                                      QStringLiteral("-C"), folder});
    return tar.waitForFinished() && tar.exitCode() == 0;
}

} // namespace

class StoreOpeningTest : public QObject
{
    Q_OBJECT

private slots:
    void storeOfTheFirstReleaseOpensAndKeepsItsRows()
    {
        QTemporaryDir folder;
        QVERIFY(unpackFirstRelease(folder.path()));
        // Made with a 96 MB redo log and a 12 MB temporary tablespace.
        QCOMPARE(QFileInfo(folder.path() + QStringLiteral("/data/ib_logfile0")).size(), 100663296);

        const Result rates = probe(folder.path(), {QStringLiteral("query"),
                                                   QStringLiteral("SELECT CONCAT(id, ' ', FromNumberUnits, ' ', DayDate) FROM tblexchangerate ORDER BY id")});
        QVERIFY2(rates.exitCode == 0, qPrintable(rates.err));
        // Both rows, with four-decimal units and their days, must survive the first open.
        QCOMPARE(lines(rates.out), (QStringList{"{6F1C2A4E-0B7D-4C11-9E35-2D8A1F0C7B21} 30.1234 2010-05-28",
                                                "{6F1C2A4E-0B7D-4C11-9E35-2D8A1F0C7B22} 40.5000 2010-05-29"}));
        const Result vat = probe(folder.path(), {QStringLiteral("query"), QStringLiteral("SELECT Description FROM tblvat")});
        // The Cyrillic description must read back whole after the store is opened.
        QCOMPARE(vat.out, QStringLiteral("Основная ставка"));
        // The same "249" a freshly made store prints on open.
        QCOMPARE(probe(folder.path(), {QStringLiteral("open")}).out, QStringLiteral("249"));
        // The store now takes the program's own footprint, and the same rows.
        QVERIFY(QFileInfo(folder.path() + QStringLiteral("/data/ib_logfile0")).size() < 100663296);
        QCOMPARE(lines(probe(folder.path(), {QStringLiteral("query"), QStringLiteral("SELECT COUNT(*) FROM tblexchangerate")}).out),
                 QStringList{"2"});
    }

    // The earlier release let a pair hold several rates of one day. The first open of
    // such a store reports them, keeps the latest edited of each day and from then on
    // the store holds one rate per pair and day.
    void duplicateRatesOfAnEarlierStoreAreReportedAndTheLatestEditedKept()
    {
        QTemporaryDir folder;
        QVERIFY(unpackFirstRelease(folder.path()));
        // Second rates of both stored days, one edited later than the stored one and one
        // earlier, and a third of one day, as the earlier release wrote them.
        const auto copyOf = [](const char *id, const char *stored, const char *units, const char *edited) {
            return QStringLiteral("INSERT INTO tessarandb.tblexchangerate SELECT '%1', FromCurrency, ToCurrency, %2, "
                                  "ToNumberUnits, DayDate, 'manual', '%3' FROM tessarandb.tblexchangerate WHERE id='%4';")
                .arg(QLatin1String(id), QLatin1String(units), QLatin1String(edited), QLatin1String(stored));
        };
        const char *may28 = "{6F1C2A4E-0B7D-4C11-9E35-2D8A1F0C7B21}";
        const char *may29 = "{6F1C2A4E-0B7D-4C11-9E35-2D8A1F0C7B22}";
        const Result made = probe(folder.path(), {QStringLiteral("sql"),
                                                  copyOf("{D-LATER}", may28, "31", "2030-01-01 00:00:00")
                                                      + copyOf("{D-EARLIER}", may29, "39", "2000-01-01 00:00:00")
                                                      + copyOf("{D-UNDATED}", may29, "38", "2000-01-01 00:00:00").replace(
                                                          QLatin1String("'2000-01-01 00:00:00'"), QLatin1String("NULL"))});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));

        const Result upgraded = probe(folder.path(), {QStringLiteral("query"),
                                                      QStringLiteral("SELECT CONCAT(id, ' ', FromNumberUnits, ' ', DayDate) "
                                                                     "FROM tblexchangerate ORDER BY DayDate")});
        QVERIFY2(upgraded.exitCode == 0, qPrintable(upgraded.err));
        // The report must count three: May 28's stored row, beaten by {D-LATER} edited later, and
        // both copies of May 29, each edited earlier or not at all.
        QVERIFY2(upgraded.err.contains(QLatin1String("3 exchange rates")), qPrintable(upgraded.err));
        for (const char *removed : {may28, "{D-EARLIER}", "{D-UNDATED}"})
            QVERIFY2(upgraded.err.contains(QLatin1String(removed)), qPrintable(upgraded.err));
        QVERIFY2(!upgraded.err.contains(QLatin1String("{D-LATER}")), qPrintable(upgraded.err));
        QCOMPARE(lines(upgraded.out), (QStringList{"{D-LATER} 31.0000 2010-05-28",
                                                   QStringLiteral("%1 40.5000 2010-05-29").arg(QLatin1String(may29))}));
        // The store's schema version is 2 once the duplicates are gone.
        QCOMPARE(lines(probe(folder.path(), {QStringLiteral("query"), QStringLiteral("SELECT Version FROM tblschemaversion")}).out),
                 QStringList{"2"});

        // Done once: the next open reports nothing, and a second rate of a day is refused.
        const Result again = probe(folder.path(), {QStringLiteral("query"),
                                                   QStringLiteral("INSERT INTO tblexchangerate SELECT '{D-NEW}', FromCurrency, "
                                                                  "ToCurrency, 1, 1, DayDate, 'manual', NOW() FROM tblexchangerate "
                                                                  "WHERE id='{D-LATER}'; SELECT 1")});
        // The second rate of a day is refused as a duplicate key, and the exchange-rate report
        // does not come again.
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains(QLatin1String("Duplicate entry")) && !again.err.contains(QLatin1String("exchange rates")),
                 qPrintable(again.err));
    }

    void leftoverOfAnUnfinishedCreationIsMadeAgain()
    {
        QTemporaryDir folder;
        writeScript(folder.path(), shippedScript());
        const QString aside = folder.path() + QStringLiteral("/data.new");
        // A data.new folder with a partly written file is what an interrupted creation leaves
        // behind.
        QVERIFY(QDir().mkpath(aside + QStringLiteral("/tessarandb")));
        QFile half(aside + QStringLiteral("/ibdata1"));
        QVERIFY(half.open(QIODevice::WriteOnly));
        // 64 KB of zeros.
        half.write(QByteArray(65536, '\0'));
        half.close();
        const Result start = probe(folder.path(), {QStringLiteral("open")});
        QVERIFY2(start.exitCode == 0, qPrintable(start.err));
        QCOMPARE(start.out, QStringLiteral("249"));
        QVERIFY2(start.err.contains(QLatin1String("unfinished creation")) && start.err.contains(aside), qPrintable(start.err));
        // The leftover folder is gone once the store has been made again.
        QVERIFY(!QFileInfo::exists(aside));
    }

    void incompleteStoreOfAnEarlierReleaseIsMovedAsideAndMadeAgain()
    {
        QTemporaryDir folder;
        // An earlier release ran the script in place: cut after its first statements.
        writeScript(folder.path(), shippedScript());
        // A database created directly, holding one table, is an incomplete store of the kind an
        // earlier release could leave.
        QCOMPARE(probe(folder.path(), {QStringLiteral("sql"),
                                       QStringLiteral("CREATE DATABASE tessarandb; CREATE TABLE tessarandb.tblcurrency (ID VARCHAR(40) PRIMARY KEY)")})
                     .exitCode,
                 0);
        const Result start = probe(folder.path(), {QStringLiteral("open")});
        QVERIFY2(start.exitCode == 0, qPrintable(start.err));
        QCOMPARE(start.out, QStringLiteral("249"));
        QVERIFY2(start.err.contains(QLatin1String("incomplete")), qPrintable(start.err));
        // The incomplete store is kept in exactly one data.incomplete-* folder, which the report
        // must name.
        const QStringList kept = QDir(folder.path()).entryList({QStringLiteral("data.incomplete-*")}, QDir::Dirs);
        QCOMPARE(kept.size(), 1);
        QVERIFY2(start.err.contains(kept.first()), qPrintable(start.err));
    }

    void failedCreationLeavesNothingAndIsMadeAgain()
    {
        QTemporaryDir folder;
        // Statement 5 fails after four have run, so creation must undo everything already done.
        writeScript(folder.path(), "CREATE DATABASE tessarandb; USE tessarandb; CREATE TABLE t (x INT);\n"
                                   "INSERT INTO t VALUES (1); INSERT INTO nosuch VALUES (1);");
        const Result failed = probe(folder.path(), {QStringLiteral("open")});
        QCOMPARE(failed.exitCode, 1);
        QVERIFY2(failed.err.contains(QLatin1String("Statement 5 (INSERT INTO nosuch VALUES (1)) failed")), qPrintable(failed.err));
        QVERIFY2(failed.err.contains(folder.path() + QStringLiteral("/data")), qPrintable(failed.err));
        // Neither the data folder nor data.new is left behind.
        QVERIFY(!QFileInfo::exists(folder.path() + QStringLiteral("/data")));
        QVERIFY(!QFileInfo::exists(folder.path() + QStringLiteral("/data.new")));

        writeScript(folder.path(), shippedScript());
        // With the shipped script the next start creates the store normally.
        QCOMPARE(probe(folder.path(), {QStringLiteral("open")}).out, QStringLiteral("249"));
    }

    void fullDiskIsReported()
    {
        QTemporaryDir folder;
        // 6 MB is too small for the store, so creation runs out of space.
        SmallDisk disk(folder.path(), "6m");
        if (!disk.mounted())
            QSKIP("needs root to mount a small tmpfs");
        writeScript(folder.path(), shippedScript());
        const Result start = probe(folder.path(), {QStringLiteral("open")});
        QCOMPARE(start.exitCode, 1);
        QVERIFY2(start.err.contains(QLatin1String("disk is full")), qPrintable(start.err));
        // A full disk leaves no partial folder behind either.
        QVERIFY(!QFileInfo::exists(folder.path() + QStringLiteral("/data")));
        QVERIFY(!QFileInfo::exists(folder.path() + QStringLiteral("/data.new")));
    }

    void existingStoreIsNeverPassedOverForAnEmptyOne()
    {
        QTemporaryDir folder;
        QTemporaryDir dataHome;
        QVERIFY(QDir().mkpath(folder.path() + QStringLiteral("/program")));
        const QString program = folder.path() + QStringLiteral("/program");
        // The program folder sits on its own 64 MB tmpfs when running as root.
        SmallDisk disk(program, "64m");
        writeScript(program, shippedScript());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // XDG_DATA_HOME points at a temporary folder, so a store made in the user's data folder
        // would show up at userStore.
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        QCOMPARE(probe(program, {QStringLiteral("open")}, env).out, QStringLiteral("249"));
        const QString userStore = dataHome.path() + QStringLiteral("/Tessaran/data");
        if (disk.mounted()) {
            // As root every folder is writable: a read-only file system shows the fault.
            QVERIFY(disk.makeReadOnly());
            const Result start = probe(program, {QStringLiteral("open")}, env);
            QCOMPARE(start.exitCode, 1);
            QVERIFY2(start.err.contains(program + QStringLiteral("/data")) && start.err.contains(QLatin1String("cannot be written")),
                     qPrintable(start.err));
        } else {
            // Without root, write permission on the program folder is removed instead; the
            // existing store must still open.
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
            const Result start = probe(program, {QStringLiteral("open")}, env);
            // Write permission is put back before the comparison, so QTemporaryDir can remove the
            // folder.
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QCOMPARE(start.out, QStringLiteral("249"));
        }
        // In both cases no second, empty store was made in the user's data folder.
        QVERIFY(!QFileInfo::exists(userStore));
    }

    void storeIsPrivateAndTheUmaskIsTheProgramsOwn()
    {
        QTemporaryDir folder;
        writeScript(folder.path(), shippedScript());
        const Result start = probe(folder.path(), {QStringLiteral("umask")});
        QVERIFY2(start.exitCode == 0, qPrintable(start.err));
        // The umask mode prints two masks, which must be equal.
        const QStringList masks = start.out.split(QLatin1Char(' '));
        QCOMPARE(masks.size(), 2);
        QCOMPARE(masks.at(1), masks.at(0));
        const QString data = folder.path() + QStringLiteral("/data");
        // A table made later, by free SQL, is private too; so is a file exchange folder
        // the user removed and the next start makes again.
        QVERIFY(QDir(data + QStringLiteral("/#files")).removeRecursively());
        QCOMPARE(probe(folder.path(), {QStringLiteral("query"), QStringLiteral("CREATE TABLE later (x INT); SELECT 1")}).exitCode, 0);
        QVERIFY(QFileInfo(data + QStringLiteral("/#files")).isDir());
        struct stat folderMode{};
        QCOMPARE(stat(QFile::encodeName(data).constData(), &folderMode), 0);
        // Only the permission bits are compared: 0700 for the data folder.
        QCOMPARE(folderMode.st_mode & 07777, mode_t(0700));
        int files = 0;
        QDirIterator it(data, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat st{};
            QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
            // Each entry under the data folder: 0700 for a folder, 0600 for a file; a wrong mode
            // is reported in octal.
            const mode_t expected = S_ISDIR(st.st_mode) ? 0700 : 0600;
            QVERIFY2((st.st_mode & 07777) == expected, qPrintable(QStringLiteral("%1 is %2").arg(path).arg(st.st_mode & 07777, 0, 8)));
            ++files;
        }
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/tessarandb/later.frm")));
        // More than ten entries, so the walk really went through the store.
        QVERIFY(files > 10);
    }

    void optionFilesOfAnInstalledServerAreIgnored()
    {
        QTemporaryDir folder;
        QTemporaryDir home;
        writeScript(folder.path(), shippedScript());
        QFile options(home.filePath(QStringLiteral(".my.cnf")));
        QVERIFY(options.open(QIODevice::WriteOnly));
        // Read-only storage, a plugin load and latin1 for clients: any of these, if applied, would
        // break the write and read below.
        options.write("[server]\ninnodb_read_only=1\nplugin_load_add=provider_lz4\nprovider_lz4=force_plus_permanent\n"
                      "[embedded]\ninnodb_read_only=1\n[client]\ndefault-character-set=latin1\n");
        options.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        // HOME and MYSQL_HOME both point at the folder holding the option file.
        env.insert(QStringLiteral("MYSQL_HOME"), home.path());
        const Result write = probe(folder.path(), {QStringLiteral("query"),
                                                   QStringLiteral("INSERT INTO tblvat (id, mvalue, Description) VALUES ('{A}', 20, 'Ставка'); "
                                                                  "SELECT Description FROM tblvat")}, env);
        QVERIFY2(write.exitCode == 0, qPrintable(write.err));
        // The Cyrillic text written and read back whole shows that none of the options took
        // effect.
        QCOMPARE(write.out, QStringLiteral("Ставка"));
    }

    void fileAccessIsLimitedToTheExchangeFolder()
    {
        QTemporaryDir folder;
        QTemporaryDir outside;
        writeScript(folder.path(), shippedScript());
        const QString elsewhere = outside.filePath(QStringLiteral("leak.txt"));
        const Result refused = probe(folder.path(), {QStringLiteral("query"),
                                                     QStringLiteral("SELECT LetterCode INTO OUTFILE '%1' FROM tblcurrency").arg(elsewhere)});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QLatin1String("secure-file-priv")), qPrintable(refused.err));
        QVERIFY(!QFileInfo::exists(elsewhere));

        // The #files folder inside the data folder is where file access is allowed.
        const QString inside = folder.path() + QStringLiteral("/data/#files/codes.txt");
        const Result allowed = probe(folder.path(), {QStringLiteral("query"),
                                                     QStringLiteral("SELECT LetterCode INTO OUTFILE '%1' FROM tblcurrency WHERE LetterCode='RUB'; SELECT 1").arg(inside)});
        QVERIFY2(allowed.exitCode == 0, qPrintable(allowed.err));
        QFile written(inside);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // One row written as text, ended by a newline.
        QCOMPARE(written.readAll(), QByteArray("RUB\n"));
        // The folder is no database of the server's.
        QCOMPARE(lines(probe(folder.path(), {QStringLiteral("query"), QStringLiteral("SHOW DATABASES")}).out),
                 (QStringList{"information_schema", "tessarandb"}));
    }

    void everyOperationAnswersTheOpenFailure()
    {
        QTemporaryDir folder;   // no create.sql: the store cannot be made
        // With no create.sql the store cannot open; "members" calls 30 operations, and each prints
        // what it answered.
        const Result calls = probe(folder.path(), {QStringLiteral("members")});
        QCOMPARE(calls.exitCode, 0);
        const QStringList answers = lines(calls.out);
        QCOMPARE(answers.size(), 30);
        const QString expected = QStringLiteral("The store in the data folder %1/data cannot be opened: Cannot read the "
                                                "database creation script %1/create.sql: No such file or directory")
                                     .arg(folder.path());
        // Each of the 30 answers is the same open failure, naming both the data folder and the
        // script.
        for (const QString &answer : answers)
            QCOMPARE(answer, expected);
    }
};

// GUI-less main; the .moc include is needed for the Q_OBJECT class in this .cpp.
QTEST_GUILESS_MAIN(StoreOpeningTest)
#include "tst_StoreOpening.moc"
