/*
 * Tests the country and currency lookups of Tdm against one StoreFixture, which initTestCase
 * builds once and every test reuses. Each test after the first reloads its own rows with
 * loadCountries before it reads, so tests do not see each other's data. shippedCatalogueIsReal
 * must run before any reload, because it reads the catalogue the store was created with. QtTest
 * runs slots in declaration order and runs each test once per row of its _data function. Lookups
 * return joined strings that the tests split and compare, and errors arrive as TessaranError with
 * a message checked word for word.
 */
#include "tests/support/StoreFixture.h"

#include "platform/RecordId.h"
#include "platform/TessaranError.h"

#include <QtTest>

// Country and currency lookups, over the shipped catalogue and over small fixtures.
class CatalogueTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;

    // Three countries share EUR 978, Antarctica has no currency and a null numeric code, and
    // Nowhere has code 0, so the tests can check grouping, gaps and zero codes.
    QList<StoreFixture::Country> euroFixture()
    {
        return {{"Germany", "EUR", 978, "Euro"},
                {"Russia", "RUB", 643, "Russian Ruble"},
                {"France", "EUR", 978, "Euro"},
                {"Czech Republic", "CZK", 203, "Czech Koruna"},
                {"Antarctica", "", QVariant(), ""},
                {"Nowhere", "XXX", 0, "No currency"},
                {"United States", "USD", 840, "US Dollar"},
                {"Italy", "EUR", 978, "Euro"}};
    }

private slots:
    void initTestCase()
    {
        // Every test runs under a non-English default locale.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        store = std::make_unique<StoreFixture>();
    }

    // Runs first, on the catalogue create.sql ships.
    void shippedCatalogueIsReal()
    {
        Tdm &dm = store->dm();
        // On failure the message shows the actual row count.
        QVERIFY2(dm.myqryCountry->RecordCount() >= 240, qPrintable(QString::number(dm.myqryCountry->RecordCount())));
        const QStringList countries = dm.GetContryListByField(QStringLiteral("CountryName_International")).split(';');
        QVERIFY(countries.contains(QStringLiteral("Russia")));
        // Blanks in names come back as underscores.
        QVERIFY(countries.contains(QStringLiteral("United_States")));
        QCOMPARE(dm.GetCurrencyIDbyName(QStringLiteral("NumericCode"), QStringLiteral("643")), QStringLiteral("RUB"));
        QCOMPARE(dm.GetCurrencyIDbyName(QStringLiteral("Currency_International"), QStringLiteral("US Dollar")),
                 QStringLiteral("USD"));
        // Currency lists are comma-separated, while country lists are semicolon-separated.
        const QStringList currencies = dm.GetCurrencyListByField(QStringLiteral("LetterCode")).split(',');
        // EUR appears once, even though many countries use it.
        QCOMPARE(currencies.count(QStringLiteral("EUR")), 1);
        QVERIFY(currencies.size() > 100);
        QVERIFY(std::is_sorted(currencies.begin(), currencies.end()));

        QVERIFY(dm.myqryCountry->Locate(QStringLiteral("CountryName_International"), QStringLiteral("Russia")));
        // FlagIconToHex reads the row that Locate just made current, here Russia.
        QVERIFY(dm.FlagIconToHex().startsWith(QStringLiteral("00000100")));   // an ICO file header
        QVERIFY(QImage::fromData(dm.myqryCountry->FieldByName(QStringLiteral("FlagIcon")).AsBytes(), "ICO").width() > 0);
    }

    void countryList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        // The list puts a separator before each name, so one country gives a leading ';'.
        QTest::newRow("blanks become underscores") << QStringList{"Czech Republic"} << ";Czech_Republic";
        // An empty table gives an empty string with no separator.
        QTest::newRow("empty table") << QStringList{} << "";
        QTest::newRow("two") << QStringList{"Russia", "United States"} << ";Russia;United_States";
    }
    void countryList()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        QList<StoreFixture::Country> countries;
        for (const QString &n : names)
            countries << StoreFixture::Country{n, "ABC", 1};
        store->loadCountries(countries);
        QString list = store->dm().GetContryListByField(QStringLiteral("CountryName_International"));
        // Database order is the key order: compare as sets, keep the leading separator.
        QCOMPARE(list.left(1), expected.left(1));
        // Both leading separators split into an empty first element, so the sorted lists still
        // match element for element.
        QStringList got = list.split(';'), want = expected.split(';');
        got.sort();
        want.sort();
        QCOMPARE(got, want);
    }

    void currencyListGroupsByLetterCode()
    {
        store->loadCountries(euroFixture());
        Tdm &dm = store->dm();
        // Germany, France and Italy collapse into one EUR. Antarctica (empty code) and Nowhere
        // (numeric code 0) drop out, and the result is sorted.
        QCOMPARE(dm.GetCurrencyListByField(QStringLiteral("LetterCode")), QStringLiteral("CZK,EUR,RUB,USD"));
        QCOMPARE(dm.GetCurrencyListByField(QStringLiteral("Currency_International")),
                 QStringLiteral("Czech Koruna,Euro,Russian Ruble,US Dollar"));
        // Countries without a currency still are countries.
        QVERIFY(dm.GetContryListByField(QStringLiteral("CountryName_International")).contains(QStringLiteral(";Antarctica")));
        // Antarctica's null numeric code shows up as an empty entry, either between separators or
        // at the end, depending on row order.
        QVERIFY(dm.GetContryListByField(QStringLiteral("NumericCode")).contains(QStringLiteral(";;"))
                || dm.GetContryListByField(QStringLiteral("NumericCode")).endsWith(QLatin1Char(';')));
    }

    void currencyOfCountryExcludesOwn()
    {
        store->loadCountries(euroFixture());
        Tdm &dm = store->dm();
        // The query has to be closed before par1 changes, then reopened. With 643 (Russia)
        // excluded, EUR still appears once, and XXX and the empty code are absent.
        dm.mqryCountryEx->Close();
        dm.mqryCountryEx->setParam(QStringLiteral("par1"), 643);
        dm.mqryCountryEx->Open();
        QStringList codes;
        for (dm.mqryCountryEx->First(); !dm.mqryCountryEx->Eof(); dm.mqryCountryEx->Next())
            codes << dm.mqryCountryEx->FieldByName(QStringLiteral("LetterCode")).AsString();
        QCOMPARE(codes, (QStringList{"CZK", "EUR", "USD"}));
    }

    void currencyIdByName_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same code back") << "LetterCode" << "CZK" << "CZK";
        // Both the field name and the value are given in lower case here.
        QTest::newRow("collation ignores case") << "letterCode" << "czk" << "CZK";
        QTest::newRow("shared currency once") << "Currency_International" << "Euro" << "EUR";
        QTest::newRow("no such name") << "Currency_International" << "Doubloon" << "";
        QTest::newRow("zero code is no currency") << "LetterCode" << "XXX" << "";
        // The quotes must be matched as literal text, so nothing matches and the result is empty
        // rather than every row.
        QTest::newRow("quote in value is data") << "Currency_International" << "Euro\" OR \"1\"=\"1" << "";
        QTest::newRow("backslash in value is data") << "Currency_International" << "Euro\\" << "";
    }
    void currencyIdByName()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        store->loadCountries(euroFixture());
        QCOMPARE(store->dm().GetCurrencyIDbyName(field, name), expected);
    }

    void unknownFieldIsAnError_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("field");
        // Three operations times two field names gives six rows, and the operation number picks
        // the lookup in the test.
        for (int op = 0; op < 3; ++op) {
            QTest::addRow("operation %d, missing", op) << op << "Nope";
            QTest::addRow("operation %d, injected", op) << op << "LetterCode`=1 OR 1=1 -- ";
        }
    }
    void unknownFieldIsAnError()
    {
        QFETCH(int, operation);
        QFETCH(QString, field);
        store->loadCountries(euroFixture());
        Tdm &dm = store->dm();
        try {
            if (operation == 0)
                dm.GetContryListByField(field);
            else if (operation == 1)
                dm.GetCurrencyListByField(field);
            else
                dm.GetCurrencyIDbyName(field, QStringLiteral("EUR"));
            // Reached only if the lookup returned without throwing.
            QFAIL("no error");
        } catch (const TessaranError &e) {
            QCOMPARE(e.message(), QStringLiteral("Field '%1' not found").arg(field));
        }
    }

    void countryAvailable()
    {
        // Ids come back in fixture order, so the first one is Germany's.
        const QStringList ids = store->loadCountries(euroFixture());
        Tdm &dm = store->dm();
        QVERIFY(dm.CountryAvailable(ids.first()));
        QVERIFY(!dm.CountryAvailable(QString()));
        // The quote-laden id is matched as plain data, so it finds no row.
        QVERIFY(!dm.CountryAvailable(QStringLiteral("\" or \"\"=\"")));
        // A freshly made id is not in the table.
        QVERIFY(!dm.CountryAvailable(NewRecordID()));
        // Identifiers compare without regard to letter case, as the column does.
        QVERIFY(dm.CountryAvailable(ids.first().toLower()));
    }

    void scriptsRefreshTheCountryList()
    {
        store->loadCountries(euroFixture());
        Tdm &dm = store->dm();
        // Italy is made current so the test can check that the cursor stays on it after the script
        // refreshes the list.
        store->locateCountry(QStringLiteral("Italy"));
        dm.ExecuteScript(QStringLiteral(
            "INSERT INTO tblcurrency (ID, CountryName_International) VALUES ('{A}', 'Atlantis');"
            "INSERT INTO tblvat (id, mvalue, RefCountry) VALUES ('v', 12, '{A}')"));
        QCOMPARE(dm.myqryCountry->FieldByName(QStringLiteral("CountryName_International")).AsString(), QStringLiteral("Italy"));
        // The VAT row refers to the country the same script inserted, so both statements ran and
        // the lookup sees them.
        QCOMPARE(dm.GetNDSListByCountry(QStringLiteral("Atlantis")), QStringLiteral("12"));

        // The statements before a failure stay executed, and the list shows them.
        QVERIFY_THROWS_EXCEPTION(TessaranError, dm.ExecuteScript(QStringLiteral(
            "INSERT INTO tblcurrency (ID, CountryName_International) VALUES ('{B}', 'Lemuria');"
            "INSERT INTO nosuchtable VALUES (1)")));
        // Lemuria was inserted before the failing statement, and the refreshed list still contains
        // it.
        QVERIFY(dm.myqryCountry->Locate(QStringLiteral("CountryName_International"), QStringLiteral("Lemuria")));
    }

    void flagHexRoundTrip()
    {
        store->loadCountries(euroFixture());
        Tdm &dm = store->dm();
        store->locateCountry(QStringLiteral("Italy"));
        // The fixture gives Italy no flag, so the result is empty.
        QCOMPARE(dm.FlagIconToHex(), QString());
        // Edit must come before HexToFlagIcon and Post after it. Reopen and the second locate
        // prove the bytes were stored rather than only buffered.
        dm.myqryCountry->Edit();
        dm.HexToFlagIcon(QStringLiteral("0000010001001f"));
        dm.myqryCountry->Post();
        dm.myqryCountry->Reopen();
        store->locateCountry(QStringLiteral("Italy"));
        // Lower-case hex goes in and upper-case hex comes back.
        QCOMPARE(dm.FlagIconToHex(), QStringLiteral("0000010001001F"));
    }
};

// Runs the tests without a GUI application, and the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(CatalogueTest)
#include "tst_Catalogue.moc"
