/*
 * Tests the store's exchange-rate table through the Tdm object of a StoreFixture that is built
 * once for the whole run. Each test loads the same five countries, which use three currency
 * numbers. It then writes rates through the write helper, ExchangeRateAdd, ExchangeRateEdit,
 * ExchangeRatesStore or raw SQL. It checks the rows directly with COUNT queries, and checks the
 * answers of the history list, the date lookup and the shared parameterized query. The lookup
 * tests also check that a history kept in memory gives way to a later write.
 */
#include "tests/support/StoreFixture.h"

#include "platform/TessaranError.h"
#include "store/WriteBatch.h"

#include <QtTest>

// Exchange rates: the writer pattern, the history list and the lookup by date.
class ExchangeRatesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    const QDate may28{2010, 5, 28};
    const QDate jun01{2010, 6, 1};

    Tdm &dm() { return store->dm(); }

    // Keeps one row per pair and day, the way the program's writer does. ExchangeRateAvailable
    // takes the to-currency first, so the codes are passed swapped. A new day is added with source
    // manual, and a known day is edited in place with source internet, which tests later read back
    // to tell the two paths apart.
    void write(int from, int to, Currency fromUnits, Currency toUnits, const QDate &day)
    {
        const QString id = dm().ExchangeRateAvailable(to, from, day);
        if (id.isEmpty())
            dm().ExchangeRateAdd(from, to, fromUnits, toUnits, day, QStringLiteral("manual"));
        else
            dm().ExchangeRateEdit(id, from, to, fromUnits, toUnits, day, QStringLiteral("internet"));
    }

    // Rubles per dollar on two days, the later one written first, and 3 rubles per 7 euros.
    void writeFixtureRates()
    {
        // Amounts are in ten-thousandths: 305000 over 10000 reads as 30,5 rubles per dollar and
        // 301234 as 30,1234, while 30000 over 70000 is 3 over 7, about 0,4286.
        write(643, 840, Currency::fromUnits(305000), Currency::fromUnits(10000), jun01);
        write(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28);
        write(643, 978, Currency::fromUnits(30000), Currency::fromUnits(70000), may28);
    }

    // Counts rows of tblexchangerate that match where, which is pasted into the SQL text as it is;
    // the default 1=1 counts every row.
    int rowCount(const QString &where = QStringLiteral("1=1"))
    {
        Query q(dm().MyEmbCon, QStringLiteral("SELECT COUNT(*) AS n FROM tblexchangerate WHERE ") + where);
        q.Open();
        return int(q.FieldByName(QStringLiteral("n")).AsInteger());
    }

private slots:
    // One fixture is created here and shared by every test function and every data row.
    void initTestCase()
    {
        store = std::make_unique<StoreFixture>();
    }

    void init()
    {
        // The ru_RU default is set again before every test because historyList and rateByDate
        // switch locales per row. The expected strings of the other tests use day.month.year dates
        // and comma decimals.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        // Germany and France share euro code 978, and Ecuador shares 840 with the United States;
        // currencyLookupSeesCatalogueChanges later edits Ecuador's row.
        store->loadCountries({{"Russia", "RUB", 643, "Russian Ruble"},
                              {"United States", "USD", 840, "US Dollar"},
                              {"Germany", "EUR", 978, "Euro"},
                              {"France", "EUR", 978, "Euro"},
                              {"Ecuador", "USD", 840, "US Dollar"}});
    }

    void availableTakesToCurrencyFirst()
    {
        // The rate is stored from 643 to 840, so only the call with 840 first and the same day
        // finds its identifier; swapped codes or the next day give an empty string.
        dm().ExchangeRateAdd(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28, "manual");
        QVERIFY(!dm().ExchangeRateAvailable(840, 643, may28).isEmpty());
        QVERIFY(dm().ExchangeRateAvailable(643, 840, may28).isEmpty());
        QVERIFY(dm().ExchangeRateAvailable(840, 643, may28.addDays(1)).isEmpty());
    }

    void secondWriteForPairAndDayUpdates()
    {
        write(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28);
        Query before(dm().MyEmbCon, QStringLiteral("SELECT id, DateEdit FROM tblexchangerate"));
        before.Open();
        const QString id = before.FieldByName(QStringLiteral("id")).AsString();
        // DateEdit is pushed far back so the check below can tell that the second write stamped a
        // new edit time.
        dm().MyEmbCon->execute(QStringLiteral("UPDATE tblexchangerate SET DateEdit='2001-01-01 00:00:00'"));

        // This write finds the identifier and goes through ExchangeRateEdit, so the count stays 1,
        // the id is kept, the amount becomes 30,5 and the source becomes internet.
        write(643, 840, Currency::fromUnits(305000), Currency::fromUnits(10000), may28);
        QCOMPARE(rowCount(), 1);
        Query after(dm().MyEmbCon, QStringLiteral("SELECT * FROM tblexchangerate"));
        after.Open();
        QCOMPARE(after.FieldByName(QStringLiteral("id")).AsString(), id);
        QCOMPARE(after.FieldByName(QStringLiteral("FromNumberUnits")).AsCurrency(), Currency::fromUnits(305000));
        QCOMPARE(after.FieldByName(QStringLiteral("Source")).AsString(), QStringLiteral("internet"));
        QVERIFY(after.FieldByName(QStringLiteral("DateEdit")).AsDateTime().date() > QDate(2001, 1, 1));
    }

    // One rate per pair and day, whichever way it is written: an add of a stored day, a
    // step of an update, free SQL. The row keeps its identifier.
    void aDayOfAPairHoldsOneRate_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("add") << 0;
        QTest::newRow("step of an update") << 1;
        QTest::newRow("free SQL") << 2;
    }
    void aDayOfAPairHoldsOneRate()
    {
        QFETCH(int, way);
        dm().ExchangeRateAdd(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28, "manual");
        const QString id = dm().ExchangeRateAvailable(840, 643, may28);
        dm().MyEmbCon->execute(QStringLiteral("UPDATE tblexchangerate SET DateEdit='2001-01-01 00:00:00'"));
        // Way 0 rewrites the stored row through a plain add. Way 1 stores the same day plus June 1
        // in one call, so two rows result. Way 2 inserts a second identifier for the day through
        // ExecuteScript, which must throw and leave the first row untouched.
        switch (way) {
        case 0:
            dm().ExchangeRateAdd(643, 840, Currency::fromUnits(305000), Currency::fromUnits(10000), may28, "internet");
            break;
        case 1:
            dm().ExchangeRatesStore({{643, 840, Currency::fromUnits(305000), Currency::fromUnits(10000), may28},
                                     {643, 840, Currency::fromUnits(306000), Currency::fromUnits(10000), jun01}},
                                    QStringLiteral("internet"));
            break;
        case 2:
            QVERIFY_THROWS_EXCEPTION(TessaranError, dm().ExecuteScript(QStringLiteral(
                "INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate) "
                "VALUES ('{SECOND}', 643, 840, 30.5, 1, '2010-05-28')")));
            break;
        }
        QCOMPARE(rowCount(QStringLiteral("DayDate='2010-05-28'")), 1);
        QCOMPARE(dm().ExchangeRateAvailable(840, 643, may28), id);
        // Only the free SQL way keeps the old amount 30.1234 and the old DateEdit, so the
        // rewritten count is 0 there and 1 otherwise.
        const bool rewritten = way != 2;
        QCOMPARE(rowCount(QStringLiteral("FromNumberUnits=30.5 AND Source='internet' AND DateEdit>'2001-01-01'")),
                 rewritten ? 1 : 0);
        QCOMPARE(rowCount(), way == 1 ? 2 : 1);
    }

    void editOntoADayAlreadyRatedIsRefused()
    {
        writeFixtureRates();
        const QString id = dm().ExchangeRateAvailable(840, 643, may28);
        try {
            // This moves the May 28 ruble-dollar row onto June 1, which already holds 30,5; the
            // edit must throw and neither row may change.
            dm().ExchangeRateEdit(id, 643, 840, Currency::fromUnits(1), Currency::fromUnits(1), jun01, "manual");
            QFAIL("the edit was stored");
        } catch (const TessaranError &error) {
            // The message names the pair as from/to codes and writes the day in the ru_RU short
            // date format that init set.
            QCOMPARE(error.message(), QStringLiteral("The currency pair 643/840 has a rate for 01.06.2010 already: "
                                                     "edit that rate instead"));
        }
        QCOMPARE(rowCount(QStringLiteral("FromNumberUnits=30.1234 AND DayDate='2010-05-28'")), 1);
        QCOMPARE(rowCount(QStringLiteral("FromNumberUnits=30.5 AND DayDate='2010-06-01'")), 1);
    }

    void editOfUnknownIdentifierChangesNothing()
    {
        write(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28);
        // An unknown identifier must raise an error rather than add a row, so the count stays 1
        // and the amount is still 30.1234.
        QVERIFY_THROWS_EXCEPTION(TessaranError,
                                 dm().ExchangeRateEdit(QStringLiteral("{00000000-0000-0000-0000-000000000000}"), 643, 840,
                                                       Currency::fromUnits(1), Currency::fromUnits(1), may28, "manual"));
        QCOMPARE(rowCount(), 1);
        QCOMPARE(rowCount(QStringLiteral("FromNumberUnits=30.1234")), 1);
    }

    void historyList_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("expected");
        // GetCurrencyListByLID returns a leading semicolon followed by day=rate items, oldest day
        // first even though June 1 was written first. Rates drop trailing zeros, so 30,5000 prints
        // as 30,5.
        QTest::newRow("ru two days, oldest first") << "ru_RU" << "RUB" << "USD" << ";28.05.2010=30,1234;01.06.2010=30,5";
        // en_US writes month/day/year without padding and uses a dot for decimals.
        QTest::newRow("en") << "en_US" << "RUB" << "USD" << ";5/28/2010=30.1234;6/1/2010=30.5";
        // 3 over 7 is 0.428571..., rounded to four places as 0,4286.
        QTest::newRow("3 per 7 units") << "ru_RU" << "RUB" << "EUR" << ";28.05.2010=0,4286";
        // Only the written direction is listed: dollar to ruble has no rows and yields the bare
        // semicolon.
        QTest::newRow("pair without rates") << "ru_RU" << "USD" << "RUB" << ";";
        QTest::newRow("unknown from code") << "ru_RU" << "XYZ" << "USD" << ";";
        QTest::newRow("unknown to code") << "ru_RU" << "RUB" << "XYZ" << ";";
        // Letter codes are matched exactly here, unlike the date lookup, whose collation ignores
        // case.
        QTest::newRow("letter case counts") << "ru_RU" << "rub" << "usd" << ";";
    }
    void historyList()
    {
        QFETCH(QString, locale);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        writeFixtureRates();
        QCOMPARE(dm().GetCurrencyListByLID(in, out), expected);
    }

    void rateByDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        const QDateTime may28midnight(QDate(2010, 5, 28), QTime(0, 0));
        // C: answers a moment that is exactly the start of a stored day. A later time that day, or
        // a later day, gets N: with the newest stored day not after it and the rate shown with
        // four decimals.
        QTest::newRow("stored day at midnight") << "ru_RU" << "RUB" << "USD" << may28midnight << "C:30,1234";
        QTest::newRow("stored day at 15:00") << "ru_RU" << "RUB" << "USD" << may28midnight.addSecs(15 * 3600)
                                             << "N:28.05.2010=30,1234";
        QTest::newRow("later day") << "ru_RU" << "RUB" << "USD" << may28midnight.addDays(2) << "N:28.05.2010=30,1234";
        QTest::newRow("newest not after") << "ru_RU" << "RUB" << "USD" << QDateTime(QDate(2010, 6, 20), QTime(0, 0))
                                          << "N:01.06.2010=30,5000";
        // F3 is the answer before the pair's first rate. F1 marks an unknown from-currency and
        // wins when both are unknown; F2 marks an unknown to-currency.
        QTest::newRow("before first rate") << "ru_RU" << "RUB" << "USD" << may28midnight.addDays(-1) << "F3";
        QTest::newRow("unknown in") << "ru_RU" << "Doubloon" << "USD" << may28midnight << "F1";
        QTest::newRow("unknown out") << "ru_RU" << "RUB" << "Doubloon" << may28midnight << "F2";
        QTest::newRow("neither known") << "ru_RU" << "A" << "B" << may28midnight << "F1";
        // Currencies are found by name as well as by letter code, and case does not matter.
        QTest::newRow("by names") << "ru_RU" << "Russian Ruble" << "US Dollar" << may28midnight << "C:30,1234";
        QTest::newRow("collation ignores case") << "ru_RU" << "rub" << "usd" << may28midnight << "C:30,1234";
        QTest::newRow("3 per 7") << "ru_RU" << "RUB" << "EUR" << may28midnight << "C:0,4286";
        QTest::newRow("en answer") << "en_US" << "RUB" << "USD" << may28midnight.addDays(1) << "N:5/28/2010=30.1234";
        // The quotes here must be matched as part of the name, so the whole string is just an
        // unknown currency and gives F1.
        QTest::newRow("quote in name is data") << "ru_RU" << "RUB\") OR (\"1\"=\"1" << "USD" << may28midnight << "F1";
    }
    void rateByDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        writeFixtureRates();
        QCOMPARE(dm().GetExchangeRateByDate(in, out, when), expected);
    }

    void currencyLookupSeesCatalogueChanges()
    {
        write(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28);
        // At first no currency has Greenback as its national name, so the to-currency is unknown.
        QCOMPARE(dm().GetExchangeRateByDate("RUB", "Greenback", may28.startOfDay()), QStringLiteral("F2"));
        Query *countries = dm().myqryCountry;
        // Setting Ecuador's national currency name through the shared country query makes
        // Greenback resolve to 840, so the lookup must not keep names it read earlier.
        store->locateCountry(QStringLiteral("Ecuador"));
        countries->Edit();
        countries->FieldByName(QStringLiteral("CurrencyShrt_National")).setValue(QStringLiteral("Greenback"));
        countries->Post();
        QCOMPARE(dm().GetExchangeRateByDate("RUB", "Greenback", may28.startOfDay()), QStringLiteral("C:30,1234"));
        // Clearing every national name through the script object must be seen too, which brings
        // back F2.
        dm().MyScript1->SQL() = QStringList{QStringLiteral("UPDATE tblcurrency SET CurrencyShrt_National=NULL")};
        dm().MyScript1->Execute();
        QCOMPARE(dm().GetExchangeRateByDate("RUB", "Greenback", may28.startOfDay()), QStringLiteral("F2"));
    }

    // A pair asked again is answered from its history read once: every day gives what the
    // statement gives, with a day written twice, a row without units and gaps.
    void repeatedQuestionsAreAnsweredAsTheStatementAnswers()
    {
        writeFixtureRates();
        // The second add for May 28 rewrites that day to 29,9000. The raw insert gives June 5 a
        // row with no units, which the lookup reads as 0,0000.
        dm().ExchangeRateAdd(643, 840, Currency::fromUnits(299000), Currency::fromUnits(10000), may28, "manual");
        dm().MyEmbCon->execute(QStringLiteral(
            "INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, DayDate) VALUES ('{N}', 643, 840, '2010-06-05')"));
        // Walks May 26 to June 8 at midnight and at 15:00. This covers the day before any rate,
        // both stored days, the gap after June 1, the unitless day and the days after it.
        for (QDate day = may28.addDays(-2); day <= jun01.addDays(7); day = day.addDays(1)) {
            for (const QTime &time : {QTime(0, 0), QTime(15, 0)}) {
                const QDateTime moment(day, time);
                // A write empties the kept histories: the first answer is the statement's.
                dm().MyEmbCon->execute(QStringLiteral("DO 0"));
                const QString byStatement = dm().GetExchangeRateByDate("RUB", "USD", moment);
                const QString byHistoryRead = dm().GetExchangeRateByDate("RUB", "USD", moment);
                const QString byHistoryKept = dm().GetExchangeRateByDate("RUB", "USD", moment);
                QCOMPARE(byHistoryRead, byStatement);
                QCOMPARE(byHistoryKept, byStatement);
            }
        }
        QCOMPARE(dm().GetExchangeRateByDate("RUB", "USD", may28.startOfDay()), QStringLiteral("C:29,9000"));
        QCOMPARE(dm().GetExchangeRateByDate("RUB", "USD", QDateTime(jun01.addDays(4), QTime(0, 0))), QStringLiteral("C:0,0000"));
        QCOMPARE(dm().GetExchangeRateByDate("RUB", "USD", QDateTime(may28.addDays(-1), QTime(0, 0))), QStringLiteral("F3"));
    }

    // A rate written after a pair's history was kept is answered at once.
    void writeAfterARepeatedQuestionIsSeen()
    {
        writeFixtureRates();
        // Three identical questions leave the pair's history kept in memory; June 4 is answered
        // from June 1.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(dm().GetExchangeRateByDate("RUB", "USD", QDateTime(jun01.addDays(3), QTime(0, 0))),
                     QStringLiteral("N:01.06.2010=30,5000"));
        // Writing June 4 must drop that kept history, so the next answer is C: with 31,0000.
        write(643, 840, Currency::fromUnits(310000), Currency::fromUnits(10000), jun01.addDays(3));
        QCOMPARE(dm().GetExchangeRateByDate("RUB", "USD", QDateTime(jun01.addDays(3), QTime(0, 0))),
                 QStringLiteral("C:31,0000"));
    }

    void zeroUnitsReadAsZeroRate()
    {
        // A default Currency as to-units leaves a zero divisor. The lookup answers 0,0000 and the
        // list writes 0 instead of failing.
        write(643, 840, Currency::fromUnits(301234), Currency(), may28);
        QCOMPARE(dm().GetExchangeRateByDate("RUB", "USD", may28.startOfDay()), QStringLiteral("C:0,0000"));
        QCOMPARE(dm().GetCurrencyListByLID("RUB", "USD"), QStringLiteral(";28.05.2010=0"));
    }

    void batchCommitsOnceAndKeepsWritesBeforeAFailure()
    {
        const auto inTransaction = [this] {
            Query q(dm().MyEmbCon, QStringLiteral("SELECT @@in_transaction AS t"));
            q.Open();
            return q.FieldByName(QStringLiteral("t")).AsInteger() != 0;
        };
        try {
            // The outer batch opens the transaction; the nested one ends first without closing it.
            WriteBatch run(dm().MyEmbCon);
            {
                WriteBatch nested(dm().MyEmbCon);
                write(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28);
            }
            QVERIFY(inTransaction());   // only the outermost batch commits
            write(643, 840, Currency::fromUnits(305000), Currency::fromUnits(10000), jun01);
            // The throw unwinds the outer batch. The checks after the catch find both rows stored
            // and no transaction open, so the batch's end keeps the writes made before the
            // failure.
            throw TessaranError(QStringLiteral("the bank stopped answering"));
        } catch (const TessaranError &) {
        }
        QVERIFY(!inTransaction());
        QCOMPARE(rowCount(), 2);
    }

    void sharedQueryFollowsParameters()
    {
        write(643, 840, Currency::fromUnits(305000), Currency::fromUnits(10000), jun01);
        write(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000), may28);
        // This row runs the opposite direction and must not be returned by the query below.
        write(840, 643, Currency::fromUnits(1), Currency::fromUnits(10000), may28);
        Query *q = dm().mqryExchangeRate;
        q->Close();
        // par1 takes the to-currency 840 and par2 the from-currency 643, the same order as
        // ExchangeRateAvailable.
        q->setParam(QStringLiteral("par2"), 643);
        q->setParam(QStringLiteral("par1"), 840);
        q->Open();
        // Two rows exist for 643 to 840. May 28 comes first even though June 1 was written first,
        // and its amount is given as locale text 30,1234.
        QCOMPARE(q->RecordCount(), 2);
        QCOMPARE(q->FieldByName(QStringLiteral("DayDate")).AsDate(), may28);
        QCOMPARE(q->FieldByName(QStringLiteral("FromNumberUnits")).AsString(), QStringLiteral("30,1234"));
    }
};

QTEST_GUILESS_MAIN(ExchangeRatesTest)
#include "tst_ExchangeRates.moc"
