/*
 * Checks the dated indicators (refinancing rate, inflation index, minimum wage) and VAT that Tdm
 * keeps per country. Each add writes to the country the fixture located last. The list getters
 * turn one country's records into delimited text in the default locale. The Available lookups
 * return an identifier or an empty string, and the Edit methods rewrite a record found by
 * identifier. The StoreFixture is made once in initTestCase, but init reloads three countries and
 * refills them through fillRussia before every test, so no test sees another's records.
 */
#include "tests/support/StoreFixture.h"

#include "platform/TessaranError.h"

#include <QtTest>

// The dated indicators: adds for the current country, duplicate tests and the lists.
class IndicatorsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    Tdm &dm() { return store->dm(); }
    // Parses decimal text written with a dot even while init has made ru_RU the default locale, so
    // amounts given here never depend on the locale the lists are checked in.
    static Currency amount(const char *text) { return Currency::fromDecimalText(QString::fromLatin1(text)); }

    // Adds some dates out of order (inflation February before January, wage 2010 before 2009) so
    // the lists have to sort them, and ends with Germany current, so list tests start away from
    // Russia.
    void fillRussia()
    {
        store->locateCountry(QStringLiteral("Russia"));
        dm().FederalFundsRateAdd(amount("8"), QDate(2010, 6, 1), "manual");
        dm().FederalFundsRateAdd(amount("7.75"), QDate(2010, 6, 15), "manual");
        dm().InflationIndexAdd(amount("1.6"), QDate(2010, 2, 1), "manual");
        dm().InflationIndexAdd(amount("2.4"), QDate(2010, 1, 1), "manual");
        dm().MinimumWageAdd(QDate(2010, 1, 1), amount("4330"), amount("26.5"), "manual");
        dm().MinimumWageAdd(QDate(2009, 1, 1), amount("4330"), amount("26"), "manual");
        dm().VATAdd(amount("18"), QStringLiteral("Standard"), "manual");
        dm().VATAdd(amount("10"), QStringLiteral("Food"), "manual");
        // Germany's VAT of 19 must never appear in Russia's VAT list "10:18".
        store->locateCountry(QStringLiteral("Germany"));
        dm().VATAdd(amount("19"), QStringLiteral("Standard"), "manual");
    }

private slots:
    void initTestCase()
    {
        store = std::make_unique<StoreFixture>();
    }

    void init()
    {
        // Resets the locale each time, because the lists test changes it per row.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        store->loadCountries({{"Russia", "RUB", 643}, {"Germany", "EUR", 978}, {"Ecuador", "USD", 840}});
        fillRussia();
    }

    void lists_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // Each record is "date&value" and records are joined by "|". Refinancing comes newest
        // first, so 15.06.2010 precedes 01.06.2010, and trailing zeros are dropped, so 8 shows as
        // "8".
        QTest::newRow("refinancing, latest first") << "ru_RU" << 0 << "15.06.2010&7,75|01.06.2010&8";
        QTest::newRow("inflation, earliest first") << "ru_RU" << 1 << "01.01.2010&2,4|01.02.2010&1,6";
        // Minimum wage records are "date&first amount&second amount", earliest first.
        QTest::newRow("minimum wage") << "ru_RU" << 2 << "01.01.2009&4330&26|01.01.2010&4330&26,5";
        // VAT lists only the values, ascending and joined by ":", without descriptions.
        QTest::newRow("VAT ascending") << "ru_RU" << 3 << "10:18";
        // Under en_US dates become M/d/yyyy without leading zeros and the decimal separator
        // becomes a dot.
        QTest::newRow("refinancing en") << "en_US" << 0 << "6/15/2010&7.75|6/1/2010&8";
        QTest::newRow("minimum wage en") << "en_US" << 2 << "1/1/2009&4330&26|1/1/2010&4330&26.5";
    }
    void lists()
    {
        QFETCH(QString, locale);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        // Set after init, so this row's locale overrides the ru_RU default for this run only.
        QLocale::setDefault(QLocale(locale));
        const QString russia = QStringLiteral("Russia");
        const QString list = kind == 0 ? dm().GetFederalFundsRateListByCounrty(russia)
                           : kind == 1 ? dm().GetInflationIndexListByCounrty(russia)
                           : kind == 2 ? dm().GetMinimumWageListByCountry(russia)
                                       : dm().GetNDSListByCountry(russia);
        QCOMPARE(list, expected);
    }

    void listMovesCurrentCountryAndSharedQuery()
    {
        // Asking for Russia while Germany is current leaves myqryCountry on Russia and mqryVAT
        // holding Russia's two records. A caller that relies on the current country must locate it
        // again afterwards.
        store->locateCountry(QStringLiteral("Germany"));
        QCOMPARE(dm().GetNDSListByCountry(QStringLiteral("Russia")), QStringLiteral("10:18"));
        QCOMPARE(dm().myqryCountry->FieldByName(QStringLiteral("CountryName_International")).AsString(), QStringLiteral("Russia"));
        QCOMPARE(dm().mqryVAT->RecordCount(), 2);
    }

    void listOfUnknownCountry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such country") << "Atlantis";
        QTest::newRow("letter case counts") << "russia";
    }
    void listOfUnknownCountry()
    {
        QFETCH(QString, name);
        store->locateCountry(QStringLiteral("Germany"));
        // Names match exactly, so "russia" finds nothing, just like "Atlantis": both lists are
        // empty and the current country stays Germany.
        QCOMPARE(dm().GetFederalFundsRateListByCounrty(name), QString());
        QCOMPARE(dm().GetNDSListByCountry(name), QString());
        QCOMPARE(dm().myqryCountry->FieldByName(QStringLiteral("CountryName_International")).AsString(), QStringLiteral("Germany"));
    }

    void countryWithoutRecordsListsNothing()
    {
        // Ecuador is loaded but has no records, which gives an empty string rather than an error.
        QCOMPARE(dm().GetNDSListByCountry(QStringLiteral("Ecuador")), QString());
        QCOMPARE(dm().GetMinimumWageListByCountry(QStringLiteral("Ecuador")), QString());
    }

    void addStoresTheDayAndAvailableFindsIt()
    {
        store->locateCountry(QStringLiteral("Ecuador"));
        const QString ecuador = store->idOf(QStringLiteral("Ecuador"));
        const QDate day(2011, 3, 4);
        dm().FederalFundsRateAdd(amount("5"), day, "manual");
        dm().InflationIndexAdd(amount("3"), day, "manual");
        dm().MinimumWageAdd(day, amount("240"), amount("1.5"), "manual");
        // The Available lookups take the country's identifier, not its name, and answer only for
        // the same day and country. The next day and Germany both give an empty result.
        QVERIFY(!dm().FederalFundsAvailable(day, ecuador).isEmpty());
        QVERIFY(!dm().InflationIndexAvailable(day, ecuador).isEmpty());
        QVERIFY(!dm().MinimumWageAvailable(day, ecuador).isEmpty());
        QVERIFY(dm().FederalFundsAvailable(day.addDays(1), ecuador).isEmpty());
        QVERIFY(dm().FederalFundsAvailable(day, store->idOf(QStringLiteral("Germany"))).isEmpty());
    }

    // Unlike exchange rates, a day of a dated kind may hold two records.
    void aDayMayHoldTwoRecords()
    {
        store->locateCountry(QStringLiteral("Ecuador"));
        const QDate day(2011, 3, 4);
        // The same day gets two values. Each add writes a new record instead of replacing one, so
        // each of the three tables counts 2 rows for that day.
        for (const char *value : {"5", "6"}) {
            dm().FederalFundsRateAdd(amount(value), day, "manual");
            dm().InflationIndexAdd(amount(value), day, "manual");
            dm().MinimumWageAdd(day, amount(value), amount("1.5"), "manual");
        }
        for (const char *table : {"tblfederalfundsrate", "tblinflationindex", "tblminimumwage"})
            QCOMPARE(store->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DayDate='2011-03-04'").arg(QLatin1String(table))),
                     QStringLiteral("2"));
    }

    void vatAvailableComparesExactValue()
    {
        const QString russia = store->idOf(QStringLiteral("Russia"));
        QVERIFY(!dm().VATAvailable(amount("18"), russia).isEmpty());
        // 18.0001 differs from the stored 18 only in the fourth decimal place and still is not
        // found, because the match is on the exact value.
        QVERIFY(dm().VATAvailable(amount("18.0001"), russia).isEmpty());
        QVERIFY(dm().VATAvailable(amount("19"), russia).isEmpty());
    }

    void editKeepsIdentifierAndCountry()
    {
        const QString russia = store->idOf(QStringLiteral("Russia"));
        const QString id = dm().VATAvailable(amount("18"), russia);
        store->locateCountry(QStringLiteral("Germany"));
        // Edited while Germany is current, the record keeps its identifier and stays Russia's: it
        // is found under Russia at 20, and Russia's list goes from "10:18" to "10:20".
        dm().VATEdit(id, amount("20"), QStringLiteral("Standard since 2019"), "manual");
        QCOMPARE(dm().VATAvailable(amount("20"), russia), id);
        QCOMPARE(dm().GetNDSListByCountry(QStringLiteral("Russia")), QStringLiteral("10:20"));

        const QString rate = dm().FederalFundsAvailable(QDate(2010, 6, 1), russia);
        // An edit may move a rate to another day. The identifier found on 01.06 is afterwards
        // found on 02.06.
        dm().FederalFundsRateEdit(rate, amount("8.25"), QDate(2010, 6, 2), "manual");
        QCOMPARE(dm().FederalFundsAvailable(QDate(2010, 6, 2), russia), rate);
        const QString wage = dm().MinimumWageAvailable(QDate(2009, 1, 1), russia);
        dm().MinimumWageEdit(wage, QDate(2009, 1, 1), amount("4611"), amount("27.5"), "manual");
        // The 2009 record keeps its date and takes both new amounts, while 2010 is untouched.
        QCOMPARE(dm().GetMinimumWageListByCountry(QStringLiteral("Russia")), QStringLiteral("01.01.2009&4611&27,5|01.01.2010&4330&26,5"));
    }

    void editOfUnknownIdentifierFails_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind = 0; kind < 4; ++kind)
            QTest::addRow("kind %d", kind) << kind;
    }
    void editOfUnknownIdentifierFails()
    {
        QFETCH(int, kind);
        const QString unknown = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
        const QDate day(2010, 6, 1);
        // Snapshot of all four of Russia's lists, to show afterwards that a failed edit changed
        // nothing.
        const QString before = dm().GetFederalFundsRateListByCounrty("Russia") + dm().GetInflationIndexListByCounrty("Russia")
            + dm().GetMinimumWageListByCountry("Russia") + dm().GetNDSListByCountry("Russia");
        try {
            if (kind == 0)
                dm().FederalFundsRateEdit(unknown, amount("1"), day, "manual");
            else if (kind == 1)
                dm().InflationIndexEdit(unknown, amount("1"), day, "manual");
            else if (kind == 2)
                dm().MinimumWageEdit(unknown, day, amount("1"), amount("1"), "manual");
            else
                dm().VATEdit(unknown, amount("1"), QString(), "manual");
            // Reached only when the edit did not throw.
            QFAIL("no error");
        } catch (const TessaranError &e) {
            // The error message must name the identifier that was not found.
            QVERIFY2(e.message().contains(unknown), qPrintable(e.message()));
        }
        const QString after = dm().GetFederalFundsRateListByCounrty("Russia") + dm().GetInflationIndexListByCounrty("Russia")
            + dm().GetMinimumWageListByCountry("Russia") + dm().GetNDSListByCountry("Russia");
        QCOMPARE(after, before);
    }

    void addWithoutCurrentCountryFails()
    {
        // Loading no countries leaves no current country. The test expects tblvat to be empty
        // afterwards, so the count of 0 below shows the failed add wrote no row.
        store->loadCountries({});
        QVERIFY_THROWS_EXCEPTION(TessaranError, dm().VATAdd(amount("5"), QString(), "manual"));
        // Counts in the database through MyEmbCon, bypassing the list functions.
        Query count(dm().MyEmbCon, QStringLiteral("SELECT COUNT(*) AS n FROM tblvat"));
        count.Open();
        QCOMPARE(count.FieldByName(QStringLiteral("n")).AsInteger(), 0);
    }
};

// These tests use no GUI types, so a core application is enough.
QTEST_GUILESS_MAIN(IndicatorsTest)
#include "tst_Indicators.moc"
