// The store on a MariaDB server: setting up its database, a user without the rights,
// a setup cut short, and two programs writing the same rates at once. Against a real
// mariadbd of the test's own (tests/support/MariaDbServer).
#include "tests/support/MariaDbServer.h"

#include "platform/ProgramFolder.h"
#include "platform/TessaranError.h"
#include "store/Tdm.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

// Every test runs Tdm against one MariaDbServer started for the whole class. init drops tessarandb
// and rewrites the office user's option file, so each test begins with no database and full rights
// unless it changes them itself.
class ServerStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MariaDbServer> server;
    // home is set as HOME in initTestCase, so the option file written there is the one the client
    // reads; program receives the copied create.sql.
    QTemporaryDir home;
    QTemporaryDir program;

    // Builds "SELECT COUNT(*) FROM " plus the condition and returns root's answer as text, so
    // callers compare against strings such as "0".
    QString count(const QString &where)
    {
        return server->rootSql(QStringLiteral("SELECT COUNT(*) FROM ") + where);
    }

    // Returns the message of a TessaranError thrown while opening the store on the server, or an
    // empty string when opening succeeds; any other exception type passes through.
    QString openFailure()
    {
        try {
            Tdm dm;
            dm.setServer(true);
            dm.DataModuleCreate();
        } catch (const TessaranError &error) {
            return error.message();
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<MariaDbServer>();
        // The setup script is copied from the build into the program folder; without it no store
        // could be made, so the test stops at once.
        if (!QFile::copy(qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + QStringLiteral("/create.sql"),
                         program.filePath(QStringLiteral("create.sql"))))
            qFatal("no built create.sql");
        ProgramFolder::setPath(program.path());
        // The expected answers below use a comma as decimal mark and dd.MM.yyyy dates, matching
        // this locale.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        // The option files of the test's own: ~/.my.cnf is read from HOME.
        qputenv("HOME", QFile::encodeName(home.path()));
        // office gets exactly the rights the store's setup needs on tessarandb, and visitor gets
        // none, for the test of the missing grant.
        server->rootSql(QStringLiteral(
            "CREATE USER office@localhost IDENTIFIED BY 'office-pw'; "
            "GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX ON tessarandb.* TO office@localhost; "
            "CREATE USER visitor@localhost IDENTIFIED BY 'visitor-pw';"));
    }

    void init()
    {
        // The users made in initTestCase survive this drop; only the database goes.
        server->rootSql(QStringLiteral("DROP DATABASE IF EXISTS tessarandb"));
        server->writeOptionFile(home.path(), QStringLiteral("office"), QStringLiteral("office-pw"));
    }

    void anEmptyServerIsSetUp_data()
    {
        QTest::addColumn<bool>("overTcp");
        QTest::addColumn<bool>("databaseGiven");
        QTest::newRow("over the socket") << false << false;
        QTest::newRow("over TCP/IP") << true << false;
        QTest::newRow("into a database an administrator made") << false << true;
    }
    void anEmptyServerIsSetUp()
    {
        QFETCH(bool, overTcp);
        QFETCH(bool, databaseGiven);
        // Rewritten with overTcp, so the client connects over TCP/IP instead of the socket and
        // serverName names that transport.
        server->writeOptionFile(home.path(), QStringLiteral("office"), QStringLiteral("office-pw"), overTcp);
        if (databaseGiven)
            server->rootSql(QStringLiteral("CREATE DATABASE tessarandb"));
        Tdm dm;
        dm.setServer(true);
        dm.DataModuleCreate();
        // A country list of 249 rows shows the database was made and filled by the setup script.
        QCOMPARE(dm.myqryCountry->RecordCount(), 249);
        QVERIFY2(dm.MyEmbCon->serverName().contains(overTcp ? QLatin1String("TCP/IP") : QLatin1String("socket")),
                 qPrintable(dm.MyEmbCon->serverName()));
        // Schema version 2 written and tblsetupunfinished gone mark a setup that ran to its end.
        QCOMPARE(server->rootSql(QStringLiteral("SELECT Version FROM tessarandb.tblschemaversion")), QStringLiteral("2"));
        QCOMPARE(count(QStringLiteral("information_schema.TABLES WHERE TABLE_SCHEMA='tessarandb' AND TABLE_NAME='tblsetupunfinished'")),
                 QStringLiteral("0"));
        // Every table on InnoDB: a Galera cluster replicates no other engine.
        QCOMPARE(count(QStringLiteral("information_schema.TABLES WHERE TABLE_SCHEMA='tessarandb' AND ENGINE<>'InnoDB'")),
                 QStringLiteral("0"));

        // The rate reads back for its own day as "C:30,1234", and exactly one row is stored.
        dm.ExchangeRateAdd(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), QDate(2010, 5, 28), "manual");
        QCOMPARE(dm.GetExchangeRateByDate(QStringLiteral("RUB"), QStringLiteral("USD"), QDate(2010, 5, 28).startOfDay()),
                 QStringLiteral("C:30,1234"));
        QCOMPARE(count(QStringLiteral("tessarandb.tblexchangerate")), QStringLiteral("1"));
    }

    void aUserWithoutTheRightToCreateIsToldWhatToGrant()
    {
        server->writeOptionFile(home.path(), QStringLiteral("visitor"), QStringLiteral("visitor-pw"));
        // visitor can connect but holds no rights on tessarandb, so opening fails with a message
        // naming the server, the missing CREATE and the GRANT statement to run.
        const QString failure = openFailure();
        QVERIFY2(failure.contains(QLatin1String("The store on the database server Localhost via UNIX socket cannot be opened")),
                 qPrintable(failure));
        QVERIFY2(failure.contains(QLatin1String("(CREATE) is missing")), qPrintable(failure));
        QVERIFY2(failure.contains(QLatin1String("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX ON "
                                                "`tessarandb`.* TO 'visitor'@'localhost';")),
                 qPrintable(failure));
        // The failed attempt leaves no tessarandb behind.
        QCOMPARE(count(QStringLiteral("information_schema.SCHEMATA WHERE SCHEMA_NAME='tessarandb'")), QStringLiteral("0"));
    }

    void aSetupCutShortIsMadeAgain()
    {
        // tblsetupunfinished marks a setup cut short, so the store makes the database again, with
        // the full country list, and drops the marker.
        server->rootSql(QStringLiteral("CREATE DATABASE tessarandb; CREATE TABLE tessarandb.tblsetupunfinished (id INT PRIMARY KEY); "
                                       "CREATE TABLE tessarandb.tblcurrency (ID VARCHAR(40) PRIMARY KEY)"));
        Tdm dm;
        dm.setServer(true);
        dm.DataModuleCreate();
        QCOMPARE(dm.myqryCountry->RecordCount(), 249);
        QCOMPARE(count(QStringLiteral("information_schema.TABLES WHERE TABLE_SCHEMA='tessarandb' AND TABLE_NAME='tblsetupunfinished'")),
                 QStringLiteral("0"));
    }

    void aDatabaseTheSetupDidNotMakeIsLeftAsItIs()
    {
        server->rootSql(QStringLiteral("CREATE DATABASE tessarandb; CREATE TABLE tessarandb.tblcurrency (ID VARCHAR(40) PRIMARY KEY); "
                                       "INSERT INTO tessarandb.tblcurrency VALUES ('theirs')"));
        // Without the marker, a tessarandb holding other tables is refused rather than rebuilt,
        // and its row 'theirs' survives.
        const QString failure = openFailure();
        QVERIFY2(failure.contains(QLatin1String("lacks tables of the store")), qPrintable(failure));
        QCOMPARE(server->rootSql(QStringLiteral("SELECT ID FROM tessarandb.tblcurrency")), QStringLiteral("theirs"));
    }

    // A write of one program moves the change counter that another reads: the reader
    // announces it and answers no rate from a history kept before it.
    void aWriteOfAnotherProgramIsAnnouncedAndNoStaleRateIsServed()
    {
        // Two Tdm objects in one process, each opened on its own, act as the two programs.
        Tdm writer;
        writer.setServer(true);
        writer.DataModuleCreate();
        Tdm reader;
        reader.setServer(true);
        reader.DataModuleCreate();
        QList<StoreChange> announced;
        connect(&reader, &Tdm::changed, this, [&](const StoreChange &change) { announced << change; });
        // A first poll right after opening finds nothing new.
        QVERIFY(!reader.pollChanges());

        const QDate may28(2010, 5, 28);
        writer.ExchangeRateAdd(643, 840, Currency::fromUnits(300000), Currency::fromUnits(10000), may28, "manual");
        QVERIFY(reader.pollChanges());
        const QDateTime later = may28.addDays(4).startOfDay();
        // Four days after the only rate, every ask gives the nearest earlier day with its date,
        // "N:28.05.2010=30,0000".
        for (int asked = 0; asked < 3; ++asked)
            QCOMPARE(reader.GetExchangeRateByDate(QStringLiteral("RUB"), QStringLiteral("USD"), later),
                     QStringLiteral("N:28.05.2010=30,0000"));
        announced.clear();

        // The writer announced its own writes as it made them: its poll finds nothing new.
        QList<StoreChange> ownAnnounced;
        connect(&writer, &Tdm::changed, this, [&](const StoreChange &change) { ownAnnounced << change; });
        // The writer's own writes so far give its poll nothing to report.
        QVERIFY(!writer.pollChanges());
        writer.ExchangeRatesStore({{643, 840, Currency::fromUnits(310000), Currency::fromUnits(10000), may28.addDays(4)}},
                                  QStringLiteral("internet"));
        // Announced from the database thread, where the step was committed.
        QTRY_COMPARE(ownAnnounced.size(), 1);
        // ExchangeRatesStore's announcement comes from another thread, hence the waiting
        // QTRY_COMPARE; afterwards a poll of the writer still finds nothing and adds no second
        // announcement.
        QVERIFY(!writer.pollChanges());
        QCOMPARE(ownAnnounced.size(), 1);
        // The reader sees one change touching exchange rates of 643/840, and its next ask for the
        // later day returns the new 31,0000 rather than the 28 May rate it answered before.
        QVERIFY(reader.pollChanges());
        QCOMPARE(announced.size(), 1);
        QVERIFY(announced.first().touches(StoreChange::Table::ExchangeRates, QString(), 643, 840));
        QCOMPARE(reader.GetExchangeRateByDate(QStringLiteral("RUB"), QStringLiteral("USD"), later), QStringLiteral("C:31,0000"));
        QVERIFY(!reader.pollChanges());

        // Free SQL may have written anything.
        announced.clear();
        // Free SQL through ExecuteScript reaches the reader as one change of Table::Anything.
        writer.ExecuteScript(QStringLiteral("UPDATE tblcurrency SET CountryName_National='X' WHERE LetterCode='EUR'"));
        QVERIFY(reader.pollChanges());
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().table, StoreChange::Table::Anything);

        // A write of the reader's own and one of another program's since its last poll:
        // the other's shows.
        reader.ExchangeRateAdd(643, 840, Currency::fromUnits(320000), Currency::fromUnits(10000), may28.addDays(6), "manual");
        writer.ExchangeRateAdd(643, 840, Currency::fromUnits(330000), Currency::fromUnits(10000), may28.addDays(7), "manual");
        announced.clear();
        // Both writes came after the reader's last poll, yet one announcement arrives, for pair
        // 643/840.
        QVERIFY(reader.pollChanges());
        QCOMPARE(announced.size(), 1);
        QVERIFY(announced.first().touches(StoreChange::Table::ExchangeRates, QString(), 643, 840));
    }

    // The server killed between two writes: what was committed stays, the next command
    // fails naming the server, and once it is back the one after connects again.
    void theServerGoingAwayIsReportedAndTheNextCommandConnectsAgain()
    {
        Tdm dm;
        dm.setServer(true);
        dm.DataModuleCreate();
        const QDate may28(2010, 5, 28);
        dm.ExchangeRatesStore({{643, 840, Currency::fromUnits(300000), Currency::fromUnits(10000), may28}}, "internet");
        // The server is stopped after the first batch was committed.
        server->kill();
        // Both attempts must throw a TessaranError saying the database server cannot be reached; a
        // write that succeeds fails the test.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                dm.ExchangeRatesStore({{643, 840, Currency::fromUnits(310000), Currency::fromUnits(10000), may28.addDays(1)}},
                                      "internet");
                QFAIL("a write reached a stopped server");
            } catch (const TessaranError &error) {
                QVERIFY2(error.message().contains(QLatin1String("The database server")) &&
                             error.message().contains(QLatin1String("cannot be reached")),
                         qPrintable(error.message()));
            }
        }
        // pollChanges also throws while the server is down.
        QVERIFY_THROWS_EXCEPTION(TessaranError, dm.pollChanges());
        server->start();
        // After start the same Tdm writes again without being reopened, and the table holds
        // 30.0000 and 31.0000 in day order: the write made before the kill stayed, and the failed
        // attempts stored nothing.
        dm.ExchangeRatesStore({{643, 840, Currency::fromUnits(310000), Currency::fromUnits(10000), may28.addDays(1)}}, "internet");
        QCOMPARE(server->rootSql(QStringLiteral("SELECT GROUP_CONCAT(FromNumberUnits ORDER BY DayDate) FROM tessarandb.tblexchangerate")),
                 QStringLiteral("30.0000,31.0000"));
    }

    // Two programs write the same days of one pair at once, one write at a time: every
    // day is stored once, with the value of one of them.
    void twoProgramsWritingTheSameRatesNeitherDoubleNorLoseADay()
    {
        {
            // This scoped Tdm sets up tessarandb and closes, so both probes start against a
            // database that is already set up.
            Tdm dm;
            dm.setServer(true);
            dm.DataModuleCreate();
        }
        // The probes get TESSARAN_STORE=server and the test's HOME, so they read the same option
        // file.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSARAN_STORE"), QStringLiteral("server"));
        env.insert(QStringLiteral("HOME"), home.path());
        const int days = 300;
        QList<QProcess *> writers;
        // Each probe writes 300 days of pair 643/840 with the value 30 or 31; both are started
        // before either is awaited, so their writes overlap.
        for (const char *units : {"30", "31"}) {
            auto *writer = new QProcess(this);
            writer->setProcessEnvironment(env);
            writer->start(QStringLiteral(STORE_PROBE), {program.path(), QStringLiteral("rates"), QStringLiteral("643"),
                                                        QStringLiteral("840"), QString::number(days), QLatin1String(units)});
            writers << writer;
        }
        for (QProcess *writer : writers) {
            // Each probe may take up to 300000 ms, and a non-zero exit fails the test with the
            // probe's stderr.
            QVERIFY(writer->waitForFinished(300000));
            QVERIFY2(writer->exitCode() == 0, writer->readAllStandardError().constData());
        }
        // The row count, the count of distinct days and the number of rows holding 30 or 31 must
        // each be 300, giving "300 300 300": a doubled day would raise the first number, and a
        // lost day would lower all three.
        QCOMPARE(server->rootSql(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT DayDate), ' ', "
                                                "SUM(FromNumberUnits IN (30, 31))) FROM tessarandb.tblexchangerate")),
                 QStringLiteral("%1 %1 %1").arg(days));
    }
};

QTEST_GUILESS_MAIN(ServerStoreTest)
#include "tst_ServerStore.moc"
