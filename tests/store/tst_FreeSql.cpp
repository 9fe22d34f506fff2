// Free SQL beside the other callers of the store: nothing a script leaves in its session
// reaches them, it never joins their write batch, and what would change the server for
// everyone is refused before any statement of the script runs.
#include "tests/support/StoreFixture.h"

#include "platform/Currency.h"
#include "store/OneOffQuery.h"
#include "platform/TessaranError.h"
#include "store/WriteBatch.h"

#include <QtTest>

class FreeSqlTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    // This is midnight at the start of the stored day, so the rate lookup answers with C:.
    const QDateTime may28{QDate(2010, 5, 28), QTime()};

    Tdm &dm() { return store->dm(); }
    EmbeddedConnection *con() { return dm().MyEmbCon; }

    // Both helpers go through the fixture; tests expect scriptError to give an empty string when a
    // script runs without error.
    QString scalar(const QString &sql) { return store->scalar(sql); }
    QString scriptError(const QString &sql) { return store->scriptError(sql); }

    // Splits the Russian VAT list on colons and drops empty parts, so an empty list gives no
    // entries; the tests expect entries equal to the numbers given to addVat.
    QStringList vatIds() { return dm().GetNDSListByCountry(QStringLiteral("Russia")).split(QLatin1Char(':'), Qt::SkipEmptyParts); }

    // Inserts a VAT row tied to the ruble currency's ID, with both its identifier and its value
    // built from id.
    void addVat(int id)
    {
        con()->execute(QStringLiteral("INSERT INTO tblvat (id, mvalue, RefCountry) SELECT '{V%1}', %1, ID FROM tblcurrency "
                                      "WHERE LetterCode='RUB'").arg(id));
    }

private slots:
    // The locale, the store, two countries and one May 28 ruble-dollar rate are set up once and
    // shared by every test and data row. Tests that change them must put them back.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        store = std::make_unique<StoreFixture>();
        store->loadCountries({{"Russia", "RUB", 643, "Russian Ruble"}, {"United States", "USD", 840, "US Dollar"}});
        dm().ExchangeRateAdd(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28.date(), "manual");
    }

    void init()
    {
        // Only the VAT table is emptied before each test, because it is the table the scripts and
        // addVat write to.
        con()->execute(QStringLiteral("DELETE FROM tblvat"));
    }

    // Each script is followed by what the other callers do: the lists, the rate lookup
    // and a plain write answer as before, and the program's own batch keeps its rows.
    void scriptReachesNoOtherCaller_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("insideABatch");
        QTest::addColumn<QString>("error");
        const QString insert = QStringLiteral("INSERT INTO tblvat (id, mvalue) VALUES ('{S}', 1)");
        const QString rolledBack = QStringLiteral("The transaction the script left open was rolled back.");
        // These session settings and the temporary table would change what later reads see if they
        // stayed in the session the program uses. Each is expected to pass with no error.
        QTest::newRow("select limit") << "SET sql_select_limit=1" << false << "";
        QTest::newRow("read-only transactions") << "SET SESSION TRANSACTION READ ONLY" << false << "";
        QTest::newRow("join size") << "SET SESSION max_join_size=1" << false << "";
        QTest::newRow("autocommit off") << "SET autocommit=0" << false << "";
        QTest::newRow("temporary table hiding a table")
            << "CREATE TEMPORARY TABLE tblcurrency AS SELECT * FROM tblcurrency WHERE LetterCode='RUB'" << false << "";
        // A transaction the script leaves open is rolled back and reported, so its insert is lost
        // while addVat(2) still lands.
        QTest::newRow("transaction left open") << QStringLiteral("START TRANSACTION; %1").arg(insert) << false << rolledBack;
        // Inside a batch, a ROLLBACK, a COMMIT or autocommit off in the script must not end or
        // change the program's transaction. Row 1, written before the script, survives the batch's
        // commit.
        QTest::newRow("rollback inside a batch") << "ROLLBACK" << true << "";
        QTest::newRow("autocommit off inside a batch") << QStringLiteral("SET autocommit=0; %1").arg(insert) << true << rolledBack;
        QTest::newRow("commit inside a batch") << QStringLiteral("COMMIT; %1").arg(insert) << true << "";
    }
    void scriptReachesNoOtherCaller()
    {
        QFETCH(QString, script);
        QFETCH(bool, insideABatch);
        QFETCH(QString, error);
        std::unique_ptr<WriteBatch> batch;
        if (insideABatch) {
            batch = std::make_unique<WriteBatch>(con());
            addVat(1);
        }
        QCOMPARE(scriptError(script), error);
        addVat(2);
        if (batch)
            batch->commit();
        // Afterwards no transaction may be open, and the lists and the rate lookup must answer as
        // set up in initTestCase. The VAT rows must be the program's own: 1 and 2 in a batch, 2
        // otherwise.
        QCOMPARE(scalar(QStringLiteral("SELECT @@in_transaction")), QStringLiteral("0"));
        QCOMPARE(dm().GetCurrencyListByField(QStringLiteral("LetterCode")), QStringLiteral("RUB,USD"));
        QCOMPARE(dm().GetContryListByField(QStringLiteral("LetterCode")).split(QLatin1Char(';')).size(), 3);
        QCOMPARE(dm().GetExchangeRateByDate(QStringLiteral("RUB"), QStringLiteral("USD"), may28), QStringLiteral("C:30,1234"));
        QCOMPARE(vatIds(), insideABatch ? (QStringList{"1", "2"}) : QStringList{"2"});
    }

    // The write of a script made while the program's transaction is open is its own:
    // that transaction's end, whatever it is, does not take it along.
    void scriptWriteOutlivesABatchRolledBack()
    {
        // The program's transaction is opened by hand and rolled back, which drops row 1. The
        // script's row 5 stays because the script does not run inside that transaction.
        con()->beginTransaction();
        addVat(1);
        dm().ExecuteScript(QStringLiteral("INSERT INTO tblvat (id, mvalue, RefCountry) SELECT '{S}', 5, ID "
                                          "FROM tblcurrency WHERE LetterCode='RUB'"));
        con()->rollbackTransaction();
        QCOMPARE(vatIds(), QStringList{"5"});
    }

    // A script that needs what the open batch holds fails at once instead of waiting for
    // a batch that cannot move while it runs; the batch goes on.
    void scriptWaitingForTheBatchFails_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("rows the batch wrote") << "DELETE FROM tblvat";
        QTest::newRow("the structure of a table the batch wrote") << "ALTER TABLE tblvat ADD COLUMN Note INT";
    }
    void scriptWaitingForTheBatchFails()
    {
        QFETCH(QString, script);
        {
            // The batch holds tblvat after writing row 1; the script has to wait on it, and the
            // error must be the server's lock wait timeout.
            WriteBatch batch(con());
            addVat(1);
            const QString error = scriptError(script);
            QVERIFY2(error.startsWith(QLatin1String("Lock wait timeout exceeded")), qPrintable(error));
            // The batch still works after the failed script, and both rows are there once it goes
            // out of scope.
            addVat(2);
        }
        QCOMPARE(vatIds(), (QStringList{"1", "2"}));
    }

    // A rate history kept in memory is dropped by a script's write.
    void keptRatesFollowAScriptsWrite()
    {
        // Asking three times keeps the pair's history in memory.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(dm().GetExchangeRateByDate(QStringLiteral("RUB"), QStringLiteral("USD"), may28), QStringLiteral("C:30,1234"));
        // Doubling 30,1234 in a script must show at once as 60,2468.
        dm().ExecuteScript(QStringLiteral("UPDATE tblexchangerate SET FromNumberUnits = FromNumberUnits * 2"));
        QCOMPARE(dm().GetExchangeRateByDate(QStringLiteral("RUB"), QStringLiteral("USD"), may28), QStringLiteral("C:60,2468"));
        // Halving restores 30,1234 for the later tests that share this store.
        dm().ExecuteScript(QStringLiteral("UPDATE tblexchangerate SET FromNumberUnits = FromNumberUnits / 2"));
    }

    // Statements that would change the server for every user, make files outside the
    // store or run text no check sees are refused with the whole script; reads of the
    // same settings and look-alikes run.
    void serverWideStatementsAreRefused_data()
    {
        QTest::addColumn<QString>("statements");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("reason");
        const QString serverWide = QStringLiteral("it would change the server for every user of the store");
        const QString files = QStringLiteral("it would make files outside the store");
        const QString dynamic = QStringLiteral("it runs statement text made while it runs, which cannot be checked");
        const QString durability = QStringLiteral("SET GLOBAL innodb_flush_log_at_trx_commit=0");
        // Statements are counted from 1, starting with the VAT insert that
        // serverWideStatementsAreRefused puts first, so a refused statement written alone is
        // number 2.
        QTest::newRow("global setting") << durability << 2 << durability << serverWide;
        QTest::newRow("global setting, lower case") << "set global innodb_flush_log_at_trx_commit=0" << 2
                                                    << "set global innodb_flush_log_at_trx_commit=0" << serverWide;
        QTest::newRow("global variable") << "SET @@GLOBAL.general_log_file='elsewhere.log'" << 2
                                         << "SET @@GLOBAL.general_log_file='elsewhere.log'" << serverWide;
        // Long words are cut. This 67-character statement shows as its first 57 characters and
        // three dots, while the 58-character function statement below shows whole.
        QTest::newRow("global setting later in the list")
            << "SET SESSION sql_mode='', GLOBAL slow_query_log_file='elsewhere.log'" << 2
            << "SET SESSION sql_mode='', GLOBAL slow_query_log_file='else..." << serverWide;
        QTest::newRow("persisted setting") << "SET PERSIST max_connections=10" << 2 << "SET PERSIST max_connections=10" << serverWide;
        // For executable comments the refused words are the statement inside, without the comment
        // marks.
        QTest::newRow("executable comment") << QStringLiteral("/*!50000 %1 */").arg(durability) << 2 << durability << serverWide;
        QTest::newRow("executable comment of this server") << QStringLiteral("/*M!100000 %1*/").arg(durability) << 2 << durability << serverWide;
        // In SELECT 1--1 the dashes are read as arithmetic, not as a comment, so the SET is
        // statement 3.
        QTest::newRow("after a sum that looks like a comment") << QStringLiteral("SELECT 1--1; %1").arg(durability) << 3
                                                               << durability << serverWide;
        // With NO_BACKSLASH_ESCAPES, '\' is a complete string, the SET becomes statement 4 and the
        // trailing quote sits inside a comment.
        QTest::newRow("after a quote that backslashes no longer escape")
            << QStringLiteral("SET sql_mode='NO_BACKSLASH_ESCAPES'; SELECT '\\'; %1; -- '").arg(durability) << 4 << durability
            << serverWide;
        // Statements inside a procedure body are counted one by one: SELECT 1 is number 2 and the
        // SET is number 3.
        QTest::newRow("body of a stored procedure")
            << QStringLiteral("CREATE PROCEDURE lower_durability() BEGIN SELECT 1; %1; END").arg(durability) << 3 << durability
            << serverWide;
        // A trigger body of one statement stays part of the CREATE TRIGGER, which is refused as
        // statement 2 with cut words.
        QTest::newRow("body of a trigger")
            << QStringLiteral("CREATE TRIGGER lower_durability BEFORE INSERT ON tblvat FOR EACH ROW %1").arg(durability) << 2
            << "CREATE TRIGGER lower_durability BEFORE INSERT ON tblvat F..." << serverWide;
        QTest::newRow("data directory") << "CREATE TABLE outside (a INT) DATA DIRECTORY='elsewhere'" << 2
                                        << "CREATE TABLE outside (a INT) DATA DIRECTORY='elsewhere'" << files;
        QTest::newRow("index directory") << "CREATE TABLE outside (a INT) ENGINE=MyISAM INDEX DIRECTORY = 'elsewhere'" << 2
                                         << "CREATE TABLE outside (a INT) ENGINE=MyISAM INDEX DIRECTOR..." << files;
        QTest::newRow("plugin") << "INSTALL PLUGIN example SONAME 'ha_example'" << 2
                                << "INSTALL PLUGIN example SONAME 'ha_example'" << serverWide;
        QTest::newRow("plugin library") << "INSTALL SONAME 'ha_example'" << 2 << "INSTALL SONAME 'ha_example'" << serverWide;
        QTest::newRow("plugin removed") << "UNINSTALL PLUGIN partition" << 2 << "UNINSTALL PLUGIN partition" << serverWide;
        QTest::newRow("function from a library") << "CREATE FUNCTION outside RETURNS STRING SONAME 'outside.so'" << 2
                                                 << "CREATE FUNCTION outside RETURNS STRING SONAME 'outside.so'" << serverWide;
        QTest::newRow("shutdown") << "SHUTDOWN" << 2 << "SHUTDOWN" << serverWide;
        QTest::newRow("the server's own tables") << "DELETE FROM `mysql`.proc" << 2 << "DELETE FROM `mysql`.proc" << serverWide;
        QTest::newRow("kill") << "KILL 1" << 2 << "KILL 1" << "it would end a connection to the store";
        QTest::newRow("transaction beyond the script") << "XA START 'kept'" << 2 << "XA START 'kept'"
                                                       << "it would keep a transaction beyond the script";
        // Prepared and immediate text is refused even when the setting is split into pieces,
        // because its content only exists at run time.
        QTest::newRow("prepared text") << "PREPARE lowered FROM 'SET GLOBAL innodb_flush_log_at_trx_commit=0'" << 2
                                       << "PREPARE lowered FROM 'SET GLOBAL innodb_flush_log_at_trx_..." << dynamic;
        QTest::newRow("immediate text") << "EXECUTE IMMEDIATE CONCAT('SET GLO', 'BAL innodb_flush_log_at_trx_commit=0')" << 2
                                        << "EXECUTE IMMEDIATE CONCAT('SET GLO', 'BAL innodb_flush_log..." << dynamic;
        QTest::newRow("client character set hiding quotes") << "SET NAMES gbk" << 2 << "SET NAMES gbk"
                                                            << "it would let the server read the script otherwise than it is checked";

        // Number 0 marks the allowed rows: reading or copying global values, SHOW, text and
        // comments that mention refused statements, session settings, a column character set and a
        // table inside the store.
        QTest::newRow("allowed: global setting read") << "SELECT @@global.innodb_flush_log_at_trx_commit" << 0 << "" << "";
        QTest::newRow("allowed: global setting copied") << "SET @was = @@global.innodb_flush_log_at_trx_commit" << 0 << "" << "";
        QTest::newRow("allowed: global status") << "SHOW GLOBAL STATUS" << 0 << "" << "";
        QTest::newRow("allowed: global variables") << "SHOW GLOBAL VARIABLES LIKE 'innodb%'" << 0 << "" << "";
        QTest::newRow("allowed: text") << QStringLiteral("SELECT 'it\\'s %1', \"KILL 1\"").arg(durability) << 0 << "" << "";
        QTest::newRow("allowed: comments") << QStringLiteral("/* %1 */ SELECT 1 -- %1\n# %1\n").arg(durability) << 0 << "" << "";
        QTest::newRow("allowed: session setting") << "SET SESSION sql_select_limit=5, @a=1" << 0 << "" << "";
        QTest::newRow("allowed: a character set") << "CREATE TEMPORARY TABLE t (a INT, b TEXT CHARACTER SET latin1, c INT)"
                                                  << 0 << "" << "";
        QTest::newRow("allowed: a table inside the store") << "CREATE TABLE inside (a INT); DROP TABLE inside" << 0 << "" << "";
    }
    void serverWideStatementsAreRefused()
    {
        QFETCH(QString, statements);
        QFETCH(int, number);
        QFETCH(QString, words);
        QFETCH(QString, reason);
        // Each script starts with a VAT insert of 7, which shows whether anything was applied: the
        // row stays only when nothing is refused.
        const QString script = QStringLiteral("INSERT INTO tblvat (id, mvalue, RefCountry) SELECT '{G}', 7, ID FROM tblcurrency "
                                              "WHERE LetterCode='RUB'; %1").arg(statements);
        const QString error = scriptError(script);
        if (number == 0) {
            QCOMPARE(error, QString());
            QCOMPARE(vatIds(), QStringList{"7"});
        } else {
            QCOMPARE(error, QStringLiteral("Statement %1 (%2) is refused: %3. Nothing of the script was applied.")
                                .arg(number).arg(words, reason));
            QCOMPARE(vatIds(), QStringList());
        }
        // Whatever the row, the global flush setting must still read 1 and no log file may name
        // elsewhere, so neither a refused nor an allowed script changed them.
        QCOMPARE(scalar(QStringLiteral("SELECT @@global.innodb_flush_log_at_trx_commit")), QStringLiteral("1"));
        QCOMPARE(scalar(QStringLiteral("SELECT @@global.general_log_file")).contains(QLatin1String("elsewhere")), false);
    }
};

QTEST_GUILESS_MAIN(FreeSqlTest)
#include "tst_FreeSql.moc"
