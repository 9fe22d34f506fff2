/*
 * Checks the first start of the store by running the separate store_probe program, whose path
 * comes from the STORE_PROBE macro, on a fresh temporary folder. Each run returns its exit code
 * and its trimmed standard output and standard error. Each test first writes the folder's
 * create.sql, either the built script found under TESSARAN_PROGRAM_DIR or hand-made text. It then
 * runs open, or sql with one statement, to see when the script runs and how its failures are
 * reported.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each start is its own process: the embedded server opens one data folder per process.
class FirstStartTest : public QObject
{
    Q_OBJECT

    struct Result
    {
        int exitCode;
        QString out;
        QString err;
    };

    static Result probe(const QString &folder, const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(STORE_PROBE), QStringList{folder} + args);
        // A probe still running after two minutes stops the whole run instead of leaving it
        // waiting.
        if (!p.waitForFinished(120000))
            qFatal("store_probe did not finish");
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }

    static void writeScript(const QString &folder, const QByteArray &text)
    {
        // Truncation replaces any earlier create.sql, so the next start sees only the new text.
        QFile f(folder + QStringLiteral("/create.sql"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    static QByteArray shippedScript()
    {
        // The built script is read from the program folder named by the environment, and the run
        // stops if it is absent.
        QFile f(qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + QStringLiteral("/create.sql"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("no built create.sql");
        return f.readAll();
    }

private slots:
    void createsTheDatabaseExactlyOnce()
    {
        QTemporaryDir folder;
        writeScript(folder.path(), shippedScript());
        const Result first = probe(folder.path(), {QStringLiteral("open")});
        QCOMPARE(first.exitCode, 0);
        // The first open creates the store and must print a number of at least 240, with both
        // streams shown on failure.
        QVERIFY2(first.out.toInt() >= 240, qPrintable(first.out + first.err));
        QVERIFY(QFile::exists(folder.path() + QStringLiteral("/data/tessarandb")));

        // A second start must not run the script again: a broken one proves it.
        writeScript(folder.path(), "THIS IS NOT SQL;");
        // The second start must succeed with the same output, which shows the store was opened as
        // it was left.
        const Result second = probe(folder.path(), {QStringLiteral("open")});
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.out, first.out);
    }

    void databaseWhoseNameContainsTheNameCounts()
    {
        QTemporaryDir folder;
        writeScript(folder.path(), shippedScript());
        // The sql argument runs one statement in the folder's server. A database named
        // tessarandb_old is enough for the next start to take the store as existing.
        QCOMPARE(probe(folder.path(), {QStringLiteral("sql"), QStringLiteral("CREATE DATABASE tessarandb_old")}).exitCode, 0);
        // The script is not run, so opening the missing database reports the server's error.
        const Result start = probe(folder.path(), {QStringLiteral("open")});
        QCOMPARE(start.exitCode, 1);
        QVERIFY2(start.err.contains(QLatin1String("tessarandb")), qPrintable(start.err));
    }

    void missingOrFailingScriptIsReported_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("message");
        // Without create.sql the error names the file; with a failing statement it names the
        // missing table nosuch.
        QTest::newRow("missing") << false << QByteArray() << "create.sql";
        QTest::newRow("failing statement") << true
                                           << QByteArray("CREATE DATABASE tessarandb; USE tessarandb; CREATE TABLE t (x INT); "
                                                         "INSERT INTO nosuch VALUES (1);")
                                           << "nosuch";
    }
    void missingOrFailingScriptIsReported()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, script);
        QFETCH(QString, message);
        QTemporaryDir folder;
        if (present)
            writeScript(folder.path(), script);
        const Result start = probe(folder.path(), {QStringLiteral("open")});
        QCOMPARE(start.exitCode, 1);
        QVERIFY2(start.err.contains(message), qPrintable(start.err));
    }

    // The server's own lines go to its log in the folder being made, and the error
    // quotes them; the terminal gets the program's message only.
    void failedCreationKeepsTheServerOffStderr()
    {
        QTemporaryDir folder;
        // The data directory is placed below create.sql, which is a file, so the server cannot
        // create it and creation fails inside the server.
        writeScript(folder.path(), "CREATE DATABASE tessarandb; USE tessarandb; CREATE TABLE t (x INT) ENGINE=InnoDB "
                                   "DATA DIRECTORY='" + QFile::encodeName(folder.path()) + "/create.sql/below';");
        const Result start = probe(folder.path(), {QStringLiteral("open")});
        QCOMPARE(start.exitCode, 1);
        // The error starts with the program's own message, quotes the server's InnoDB line from
        // its log and must not carry the Got ERROR text.
        QVERIFY2(start.err.startsWith(QLatin1String("The store could not be created")), qPrintable(start.err));
        QVERIFY2(!start.err.contains(QLatin1String("Got ERROR")), qPrintable(start.err));
        QVERIFY2(start.err.contains(QLatin1String("InnoDB: Operating system error number 20")), qPrintable(start.err));
    }
};

QTEST_GUILESS_MAIN(FirstStartTest)
#include "tst_FirstStart.moc"
