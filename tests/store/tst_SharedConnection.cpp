// The one connection every caller shares: what free SQL may leave behind on it, the
// lookups that clients can feed anything, the numbers written to it, and callers on
// several threads.
#include "tests/support/StoreFixture.h"

#include "platform/Currency.h"
#include "store/DatabaseThread.h"
#include "store/OneOffQuery.h"
#include "store/RowWriter.h"
#include "platform/TessaranError.h"

#include <QtTest>

#include <atomic>
#include <thread>

// Qt Test case for the single EmbeddedConnection that every caller shares. initTestCase builds one
// StoreFixture for all slots, and init empties tblvat before each test function and each data row,
// so row counts in a test start from zero.
class SharedConnectionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    // Identifiers that loadCountries returned, in the order the countries were given; the lookup
    // data expects ids.first() to resolve to RUB.
    QStringList ids;

    Tdm &dm() { return store->dm(); }
    // The connection the tests write through directly, next to the Tdm calls under test.
    EmbeddedConnection *con() { return dm().MyEmbCon; }

    QString scalar(const QString &sql) { return store->scalar(sql); }
    // An empty result means the script ran without error, as scriptLeavesTheSessionAsItFoundIt
    // relies on.
    QString scriptError(const QString &sql) { return store->scriptError(sql); }

private slots:
    void initTestCase()
    {
        // Set before the store is built; expected answers such as "C:30,1234" carry this locale's
        // decimal comma.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        store = std::make_unique<StoreFixture>();
        ids = store->loadCountries({{"Russia", "RUB", 643, "Russian Ruble"}, {"United States", "USD", 840, "US Dollar"}});
        // Gives RUB a Cyrillic national name for the character-set checks and flag bytes for the
        // hex listing test.
        con()->execute(QStringLiteral("UPDATE tblcurrency SET CountryName_National='Россия', FlagIcon=X'00010200FF' "
                                      "WHERE LetterCode='RUB'"));
        // Reopened so the country query reads the row as changed by the UPDATE made directly on
        // the connection.
        dm().myqryCountry->Reopen();
    }

    void init()
    {
        // Runs before every data row too, so COUNT(*) on tblvat and the three-row read in the
        // floating test begin at zero.
        con()->execute(QStringLiteral("DELETE FROM tblvat"));
    }

    // Whatever a script leaves behind, the next caller finds the session as the program keeps it.
    void scriptLeavesTheSessionAsItFoundIt_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("rowKept");
        // The {S} row shows whether a script's write survived; only the row that commits itself
        // keeps it.
        const QString insert = QStringLiteral("INSERT INTO tblvat (id, mvalue) VALUES ('{S}', 1)");
        // The failure here is the server's own error for the missing table, so the rolled-back
        // note is not required of it.
        QTest::newRow("open transaction, failing statement")
            << QStringLiteral("START TRANSACTION; %1; SELECT * FROM nosuch").arg(insert) << true << false;
        QTest::newRow("open transaction, no failure") << QStringLiteral("START TRANSACTION; %1").arg(insert) << true << false;
        // No statement fails, yet the script counts as failed: the caller reports that the
        // transaction it left open was rolled back.
        QTest::newRow("autocommit off") << QStringLiteral("SET autocommit=0; %1").arg(insert) << true << false;
        QTest::newRow("committed transaction") << QStringLiteral("START TRANSACTION; %1; COMMIT").arg(insert) << false << true;
        // Switching database or character set is no error, but the next caller must still get
        // tessarandb and utf8mb4.
        QTest::newRow("another database") << QStringLiteral("USE information_schema") << false << false;
        QTest::newRow("another character set") << QStringLiteral("SET NAMES latin1") << false << false;
    }
    void scriptLeavesTheSessionAsItFoundIt()
    {
        QFETCH(QString, script);
        QFETCH(bool, fails);
        QFETCH(bool, rowKept);
        const QString error = scriptError(script);
        QCOMPARE(!error.isEmpty(), fails);
        // Every failing row except the nosuch one fails only because of the leftover transaction,
        // so its message must say so.
        if (fails && !script.contains(QLatin1String("nosuch")))
            QVERIFY2(error.contains(QLatin1String("transaction the script left open was rolled back")), qPrintable(error));
        QCOMPARE(scalar(QStringLiteral("SELECT @@in_transaction")), QStringLiteral("0"));
        QCOMPARE(scalar(QStringLiteral("SELECT @@autocommit")), QStringLiteral("1"));
        QCOMPARE(scalar(QStringLiteral("SELECT DATABASE()")), QStringLiteral("tessarandb"));
        QCOMPARE(scalar(QStringLiteral("SELECT @@character_set_results")), QStringLiteral("utf8mb4"));
        // A rolled-back insert leaves 0 rows and the committed one leaves 1, counted from the
        // table init emptied.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tblvat")), rowKept ? QStringLiteral("1") : QStringLiteral("0"));
        // Another caller's write is committed on its own, and national names read whole.
        con()->execute(QStringLiteral("INSERT INTO tblvat (id, mvalue) VALUES ('{T}', 2)"));
        // Still outside a transaction after this write, so the write committed by itself and did
        // not join anything the script left open.
        QCOMPARE(scalar(QStringLiteral("SELECT @@in_transaction")), QStringLiteral("0"));
        // The list is split on ';' and its first item skipped; Россия must come back whole, which
        // a latin1 session would break.
        QCOMPARE(dm().GetContryListByField(QStringLiteral("CountryName_National")).split(';').mid(1).contains(QStringLiteral("Россия")), true);
    }

    // The server keeps every acknowledged commit on disk (the redo log fsync'ed at each
    // commit, pages through the doublewrite buffer) while it reads through the system's
    // file cache, and keeps a desktop program's footprint.
    void serverSettingsKeepCommitsThroughTheFileCache_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::newRow("commit on disk") << "innodb_flush_log_at_trx_commit" << "1";
        QTest::newRow("whole pages") << "innodb_doublewrite" << "1";
        QTest::newRow("buffered data files") << "innodb_flush_method" << "fsync";
        QTest::newRow("buffered redo log") << "innodb_log_file_buffering" << "1";
        QTest::newRow("no statistics tables") << "performance_schema" << "0";
        // 32 × 1024 × 1024 = 33554432 bytes.
        QTest::newRow("buffer pool of 32 MB") << "innodb_buffer_pool_size" << "33554432";
    }
    void serverSettingsKeepCommitsThroughTheFileCache()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        // Read from the running embedded server's global variables as text and compared with the
        // expected string.
        QCOMPARE(scalar(QStringLiteral("SELECT @@global.%1").arg(variable)), value);
    }

    void failingStatementIsNamed_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        // Splitting must not break at the ';' inside the "--" note or inside 'a;b', or the failing
        // statement would not be number 3; its long text is quoted cut short and ended with "...".
        QTest::newRow("third of three")
            << QStringLiteral("INSERT INTO tblvat (id, mvalue) VALUES ('{A}', 1);\n-- a note; with a semicolon\n"
                              "UPDATE tblvat SET Description = 'a;b' WHERE id = '{A}'; INSERT INTO nosuch VALUES (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13)")
            << QStringLiteral("Statement 3 (INSERT INTO nosuch VALUES (1, 2, 3, 4, 5, 6, 7, 8, 9, 10,...) "
                              "failed: Table 'tessarandb.nosuch' doesn't exist. The 2 statements before it were applied.");
        // With the failure first, the message says that nothing before it was applied, although a
        // statement follows.
        QTest::newRow("first of two")
            << QStringLiteral("SELECT * FROM nosuch; INSERT INTO tblvat (id) VALUES ('{B}')")
            << QStringLiteral("Statement 1 (SELECT * FROM nosuch) failed: Table 'tessarandb.nosuch' doesn't exist. "
                              "No statement before it was applied.");
        // A script of one statement gets the server's message alone, with no statement number or
        // count.
        QTest::newRow("one statement") << QStringLiteral("SELECT * FROM nosuch")
                                       << QStringLiteral("Table 'tessarandb.nosuch' doesn't exist");
    }
    void failingStatementIsNamed()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        QCOMPARE(scriptError(script), message);
    }

    void currencyNameCacheIsBounded()
    {
        // Every lookup here uses this one date.
        const QDateTime day(QDate(2010, 5, 28), QTime());
        // Names of every length, none of them a currency: nothing is kept.
        for (int i = 0; i < 300; ++i)
            QCOMPARE(dm().GetExchangeRateByDate(QString(i * 40 + 1, QLatin1Char('x')) + QString::number(i),
                                                QStringLiteral("RUB"), day),
                     QStringLiteral("F1"));
        // No miss is stored, so 300 unknown names leave the cache empty.
        QCOMPARE(dm().currencyCacheSize(), 0);
        // A currency added later is found at once, not hidden by a remembered miss.
        QCOMPARE(dm().GetExchangeRateByDate(QStringLiteral("Euro"), QStringLiteral("RUB"), day), QStringLiteral("F1"));
        con()->execute(QStringLiteral("INSERT INTO tblcurrency (ID, LetterCode, NumericCode, Currency_International) "
                                      "VALUES ('{EURO}', 'EUR', 978, 'Euro')"));
        // The same name that just answered "F1" finds the new currency at once, so no earlier miss
        // hides it.
        QCOMPARE(dm().GetExchangeRateByDate(QStringLiteral("Euro"), QStringLiteral("RUB"), day), QStringLiteral("F3"));
        con()->execute(QStringLiteral("DELETE FROM tblcurrency WHERE ID='{EURO}'"));
        // Whatever the lookups stored, the cache stays within CurrencyCodeCache::MaxEntries.
        QVERIFY(dm().currencyCacheSize() <= CurrencyCodeCache::MaxEntries);
    }

    void lookupOfANameNoColumnCanHoldFindsNothing_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        // A Cyrillic name compared with a column that cannot hold it, such as the ID, the flag
        // bytes or the numeric code, must give an empty code.
        QTest::newRow("identifier, Cyrillic") << "ID" << "Ж" << "";
        QTest::newRow("identifier, found") << "ID" << ids.first() << "RUB";
        // Lower-case "россия" still finds the row stored as "Россия".
        QTest::newRow("national name") << "CountryName_National" << "россия" << "RUB";
        QTest::newRow("flag bytes") << "FlagIcon" << "Ж" << "";
        QTest::newRow("numeric code") << "NumericCode" << "Ж" << "";
    }
    void lookupOfANameNoColumnCanHoldFindsNothing()
    {
        QFETCH(QString, column);
        QFETCH(QString, name);
        QFETCH(QString, code);
        // Returns the letter code of the matching currency, or an empty string when none matches.
        QCOMPARE(dm().GetCurrencyIDbyName(column, name), code);
    }

    void flagsAreListedAsHexText()
    {
        // The currency list gives only RUB's flag, as upper-case hex text followed by a comma.
        QCOMPARE(dm().GetCurrencyListByField(QStringLiteral("FlagIcon")), QStringLiteral("00010200FF,"));
        QStringList flags = dm().GetContryListByField(QStringLiteral("FlagIcon")).split(QLatin1Char(';'));
        // Sorted so that the comparison does not depend on the order in which the countries come
        // back.
        flags.sort();
        QCOMPARE(flags, (QStringList{"", "", "00010200FF"}));
    }

    // Every way a floating value reaches the store keeps one rule: 0.00015 is 0,0002.
    void floatingValuesAreStoredByOneRule_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("stored");
        // The expected texts keep four decimals, with a halfway digit going to the even neighbour:
        // 0.00015 goes up to 0.0002, 0.00025 goes down to 0.0002.
        QTest::newRow("half, odd below") << 0.00015 << "0.0002";
        QTest::newRow("half, even below") << 0.00025 << "0.0002";
        QTest::newRow("above half") << 1.00016 << "1.0002";
        QTest::newRow("third") << 1.0 / 3 << "0.3333";
        QTest::newRow("negative half") << -0.00015 << "-0.0002";
    }
    void floatingValuesAreStoredByOneRule()
    {
        QFETCH(double, value);
        QFETCH(QString, stored);
        // The SQL text uses '.' whatever the default locale is.
        QCOMPARE(Currency::fromDouble(value).toSqlText(), stored);
        // A bound parameter.
        con()->execute(QStringLiteral("INSERT INTO tblvat (id, mvalue) VALUES ('{P}', :v)"), {{QStringLiteral("v"), value}});
        // The row writer.
        RowWriter::insert(con(), QStringLiteral("tblvat"), {{QStringLiteral("id"), QStringLiteral("{W}")}, {QStringLiteral("mvalue"), value}});
        // A query's row change.
        Query rows(con(), QStringLiteral("SELECT id, mvalue FROM tblvat"));
        // Open, Append, set fields, Post: the dataset path writes the third row, {Q}.
        rows.Open();
        rows.Append();
        rows.FieldByName(QStringLiteral("id")).setValue(QStringLiteral("{Q}"));
        rows.FieldByName(QStringLiteral("mvalue")).setValue(value);
        rows.Post();
        // CONCAT makes the server render the stored decimal, so each row shows the digits the
        // server kept and not a client-side format.
        const auto read = OneOffQuery::open(con(), QStringLiteral("SELECT CONCAT(mvalue) FROM tblvat ORDER BY id"));
        // {P}, {W} and {Q}, one per write path, in a table init emptied.
        QCOMPARE(read->RecordCount(), 3);
        for (read->First(); !read->Eof(); read->Next())
            QCOMPARE(read->fieldAt(0).AsString(), stored);
    }

    // Two threads call DatabaseThread::run 2000 times each; the bodies must never overlap, and
    // each result or exception must return to the caller that queued it.
    void callersOnTwoThreadsTakeTurns()
    {
        std::atomic<int> inside{0};
        std::atomic<bool> overlapped{false};
        std::atomic<int> wrongFailures{0};
        auto caller = [&](int id) {
            for (int i = 0; i < 2000; ++i) {
                int mine = -1;
                try {
                    // mine is read after run returns, so run must not return before the body has
                    // finished.
                    DatabaseThread::run([&] {
                        // fetch_add returns the count before this body entered; anything other
                        // than 0 means another body was running at the same time.
                        if (inside.fetch_add(1) != 0)
                            overlapped = true;
                        mine = id;
                        inside.fetch_sub(1);
                        // Every third call throws; i = 0, 3, 6 … throw, so 667 of each thread's
                        // 2000 calls must reach the catch.
                        if (i % 3 == 0)
                            throw TessaranError(QString::number(id));
                    });
                    // A throwing iteration must not return normally, and a normal return must have
                    // run this caller's own body.
                    if (i % 3 == 0 || mine != id)
                        ++wrongFailures;
                } catch (const TessaranError &e) {
                    // The exception must be the one this caller's body threw, carrying its own id.
                    if (i % 3 != 0 || e.message() != QString::number(id))
                        ++wrongFailures;
                }
            }
        };
        std::thread first(caller, 1);
        std::thread second(caller, 2);
        first.join();
        second.join();
        QVERIFY(!overlapped);
        QCOMPARE(wrongFailures.load(), 0);
        // And statements from two threads at once on the store.
        std::thread writer([&] {
            for (int i = 0; i < 100; ++i)
                DatabaseThread::run([] {});
        });
        for (int i = 0; i < 100; ++i)
            QCOMPARE(scalar(QStringLiteral("SELECT 1")), QStringLiteral("1"));
        writer.join();
    }

    // A statement the server parsed once reads what the text protocol reads: texts of
    // any length and character, NULL, days; its values need no quoting.
    void preparedQueryReadsWhatATextQueryReads()
    {
        // A quote, a double quote, Cyrillic, a semicolon, a comment marker and a backslash,
        // followed by a 300-character run: text that breaks naive quoting.
        const QString awkward = QStringLiteral("O'Brien \"ё\" ;-- \\ %1").arg(QString(300, QChar(0x044F)));
        // Five columns: a text parameter, a NULL, a 100-character string the server builds, a date
        // parameter, and arithmetic on an integer parameter.
        const QString sql = QStringLiteral("SELECT :t AS t, NULL AS n, REPEAT('я', 100) AS r, :d AS d, :i + 1 AS i");
        const QVariantHash params{{QStringLiteral("t"), awkward}, {QStringLiteral("d"), QDate(2010, 5, 28)},
                                  {QStringLiteral("i"), 41}};
        // The same SQL and parameters go through the text protocol here and through a
        // server-prepared statement on the next line.
        const auto text = OneOffQuery::open(con(), sql, params);
        const auto prepared = OneOffQuery::openPrepared(con(), sql, params);
        QCOMPARE(prepared->RecordCount(), 1);
        for (int column = 0; column < 5; ++column) {
            // NULL must stay NULL on both paths, not turn into an empty string.
            QCOMPARE(prepared->fieldAt(column).IsNull(), text->fieldAt(column).IsNull());
            QCOMPARE(prepared->fieldAt(column).AsString(), text->fieldAt(column).AsString());
        }
        QCOMPARE(prepared->fieldAt(0).AsString(), awkward);
        // 41 + 1 = 42, so the integer parameter reached the server as a number.
        QCOMPARE(prepared->fieldAt(4).AsString(), QStringLiteral("42"));
    }

    // A lookup prepared before a client's script rebuilt its table still answers.
    void preparedLookupSurvivesARebuiltTable()
    {
        // Starts from no rates, so the single rate added below is the only answer.
        con()->execute(QStringLiteral("DELETE FROM tblexchangerate"));
        const QDateTime may28(QDate(2010, 5, 28), QTime());
        // 301234 units read as 30,1234, and 10000 units as 1.
        dm().ExchangeRateAdd(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28.date(), "manual");
        QCOMPARE(dm().GetExchangeRateByDate("RUB", "USD", may28), QStringLiteral("C:30,1234"));
        // The rebuilt table doubles FromNumberUnits and puts a new column first, so every column's
        // position shifts.
        dm().ExecuteScript(QStringLiteral(
            "CREATE TABLE rebuilt LIKE tblexchangerate; ALTER TABLE rebuilt ADD COLUMN Note INT FIRST;"
            "INSERT INTO rebuilt (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate, Source, DateEdit)"
            " SELECT id, FromCurrency, ToCurrency, FromNumberUnits * 2, ToNumberUnits, DayDate, Source, DateEdit"
            " FROM tblexchangerate;"
            "DROP TABLE tblexchangerate; RENAME TABLE rebuilt TO tblexchangerate"));
        // 30.1234 × 2 = 60.2468: the lookup reads the rebuilt table by name and not by the old
        // column positions.
        QCOMPARE(dm().GetExchangeRateByDate("RUB", "USD", may28), QStringLiteral("C:60,2468"));
    }

    // A client's lookups are answered on another thread while the program runs free
    // SQL: none of them may run in the session a script has changed (another database,
    // another character set) before the session is put back.
    void lookupsOnAnotherThreadNeverRunInAScriptsSession()
    {
        con()->execute(QStringLiteral("DELETE FROM tblexchangerate"));
        // A Cyrillic national name, which a latin1 session would not match.
        con()->execute(QStringLiteral("UPDATE tblcurrency SET Currency_National='Российский рубль' WHERE NumericCode=643"));
        const QDateTime may28(QDate(2010, 5, 28), QTime());
        dm().ExchangeRateAdd(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28.date(), "manual");
        const QString expected = QStringLiteral("C:30,1234");
        // Checked once on this thread before the client thread starts.
        QCOMPARE(dm().GetExchangeRateByDate("Российский рубль", "USD", may28), expected);

        std::atomic<bool> scriptsDone{false};
        QStringList wrong;
        // Only the client thread touches lookups after it starts.
        int lookups = 0;
        std::thread client([&] {
            // Keeps running until all scripts are done and at least 200 lookups have been made.
            while (!scriptsDone || lookups < 200) {
                ++lookups;
                try {
                    // A national name: the wrong character set would not find it.
                    const QString answer = dm().GetExchangeRateByDate("Российский рубль", "USD", may28);
                    if (answer != expected)
                        wrong << answer;
                } catch (const TessaranError &e) {
                    wrong << e.message();
                }
                // Stops after more than five wrong answers so the failure report stays short.
                if (wrong.size() > 5)
                    return;
            }
        });
        for (int i = 0; i < 300; ++i)
            dm().ExecuteScript(QStringLiteral("USE information_schema; SET NAMES latin1; SELECT 1"));
        scriptsDone = true;
        // Joined before wrong is read, since only the client thread writes it.
        client.join();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // A currency renamed by a write is found by its new name and no longer by its old
    // one at the very next lookup, while another thread keeps resolving both names.
    void renameIsSeenAtOnceWhileAnotherThreadResolvesNames()
    {
        con()->execute(QStringLiteral("DELETE FROM tblexchangerate"));
        const QDateTime may28(QDate(2010, 5, 28), QTime());
        dm().ExchangeRateAdd(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28.date(), "manual");
        // RUB's letter code alternates between these two names across the renames.
        const QStringList names = {QStringLiteral("ZZA"), QStringLiteral("ZZB")};
        std::atomic<bool> done{false};
        std::thread client([&] {
            // Lookups by both names keep running from a second thread; their answers are not
            // checked, they only compete for the name cache.
            for (int i = 0; !done; ++i)
                dm().GetExchangeRateByDate(names.at(i % 2), "USD", may28);
        });
        QStringList wrong;
        // Stops at the first wrong pair of answers.
        for (int i = 0; i < 1500 && wrong.isEmpty(); ++i) {
            const QString now = names.at(i % 2);
            const QString before = names.at((i + 1) % 2);
            con()->execute(QStringLiteral("UPDATE tblcurrency SET LetterCode=:code WHERE NumericCode=643"),
                           {{QStringLiteral("code"), now}});
            // The new name must find the rate at once, and the old one must answer "F1", as
            // unknown names do.
            const QString byNew = dm().GetExchangeRateByDate(now, "USD", may28);
            const QString byOld = dm().GetExchangeRateByDate(before, "USD", may28);
            if (byNew != QLatin1String("C:30,1234") || byOld != QLatin1String("F1"))
                wrong << QStringLiteral("rename %1: %2 by the new name, %3 by the old").arg(i).arg(byNew, byOld);
        }
        done = true;
        client.join();
        // RUB is restored before the assertion, because a failing QVERIFY2 returns from the test
        // function.
        con()->execute(QStringLiteral("UPDATE tblcurrency SET LetterCode='RUB' WHERE NumericCode=643"));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

// GUI-less main; the .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(SharedConnectionTest)
#include "tst_SharedConnection.moc"
