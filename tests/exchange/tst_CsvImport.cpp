// The CSV import into the real store, and the list export read back by it.
#include "tests/support/StoreFixture.h"

#include "csv/CsvText.h"
#include "exchange/CsvImport.h"
#include "exchange/ImportMemory.h"
#include "exchange/ListExport.h"
#include "platform/TessaranError.h"
#include "store/Selection.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(StoreChange::Table)

class CsvImportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    // Temporary folder that initTestCase points XDG_CONFIG_HOME at, so configuration written
    // during the run lands there and is removed with the test object.
    QTemporaryDir m_config;
    Tdm &dm() { return store->dm(); }

    // Builds a Currency from decimal text with a point, e.g. amount("3050.5"), whatever the
    // default locale set in init.
    static Currency amount(const char *text) { return Currency::fromDecimalText(QString::fromLatin1(text)); }

    // Import writes against the selected country: with Russia selected, rates are stored from 643,
    // and with Germany from 978 (see euroBankHistoryThroughTheMapping). The row is aligned after
    // the id is selected.
    void selectCountry(const QString &name)
    {
        dm().selection()->selectCountry(store->idOf(name));
        dm().selection()->alignCountryRow();
    }

    // The text read, recognised under the locale and mapped as guessed (or as given).
    CsvImport::Plan planFor(StoreChange::Table table, const QString &text, const QList<int> &columns = {})
    {
        // Detection runs on the whole text under the default locale, which init sets to ru_RU, so
        // ";" as separator, decimal commas and dd.MM.yyyy fit it unless the text shows otherwise.
        CsvImport::Plan plan;
        plan.table = table;
        plan.layout = CsvDetection::detect(text, QLocale());
        const QList<CsvTable::Record> all = CsvTable::records(text, plan.layout.format.separator);
        // One entry per field of the list, each a file column or -1 for none. For exchange rates
        // the order is day, value, nominal: {0, -1, 1} sends the file's second column to the
        // nominal. Only the first 20 records reach guessColumns.
        plan.columns = columns.isEmpty()
                           ? CsvImport::guessColumns(table, CsvImport::records(text, plan.layout).mid(0, 20), plan.layout,
                                                     plan.layout.header ? all.first().fields : QStringList())
                           : columns;
        return plan;
    }

    // otherCurrency is the far side of each rate. The default 840 is the US dollar of init's
    // countries, so with Russia selected rows are stored as 643>840.
    void import(StoreChange::Table table, const QString &text, int otherCurrency = 840, const QList<int> &columns = {})
    {
        const CsvImport::Plan plan = planFor(table, text, columns);
        // The check's result is what write receives; write throws instead of writing when any line
        // was bad (see oneBadLineWritesNothing).
        CsvImport::write(dm(), plan, CsvImport::check(CsvImport::records(text, plan.layout), plan), otherCurrency);
    }

    // Joins every rate as "day=from/to fromCurrency>toCurrency source", ordered by day and
    // separated by ";". The default condition "1=1" takes all rows. An empty table reads back as
    // an empty string, which the refusing tests compare against.
    QString rates(const QString &where = QStringLiteral("1=1"))
    {
        return store->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(DayDate,'=',FromNumberUnits,'/',ToNumberUnits,"
                                            "' ',FromCurrency,'>',ToCurrency,' ',Source) ORDER BY DayDate SEPARATOR ';') "
                                            "FROM tblexchangerate WHERE ")
                             + where);
    }

    static QString sample(const QString &name)
    {
        // QFINDTESTDATA locates the sample next to the test, and readFile decodes it into text.
        return CsvText::readFile(QFINDTESTDATA(QStringLiteral("samples/") + name));
    }

private slots:
    void initTestCase()
    {
        // Set before the fixture is made, so that whatever the fixture configures already uses the
        // temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        store = std::make_unique<StoreFixture>();
    }

    void init()
    {
        // Runs before each test. The Russian default locale is what detection measures spreadsheet
        // files against, and the three countries give the ids 643, 840 and 978 that the expected
        // rows use.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        store->loadCountries({{"Russia", "RUB", 643, "Russian Ruble"},
                              {"United States", "USD", 840, "US Dollar"},
                              {"Germany", "EUR", 978, "Euro"}});
        selectCountry(QStringLiteral("Russia"));
    }

    // A Russian spreadsheet's file: a byte-order mark, ";", decimal commas, CRLF, an
    // empty last line; a day the store has is rewritten as the bank's update does.
    void ratesFromASpreadsheet()
    {
        // 2 March already holds 29 from "internet". The expected result has that day at 30.5 from
        // "import", so an existing day is rewritten rather than added a second time.
        dm().ExchangeRateAdd(643, 840, amount("29"), amount("1"), QDate(2010, 3, 2), QStringLiteral("internet"));
        // The byte-order mark sits in front of UTF-8 bytes and must be dropped by decode, or the
        // first header would not read "Дата". "1 030,25" uses a space between digit groups and is
        // read as 1030.25. The blank last line yields no rate.
        const QString text = CsvText::decode(QByteArray("\xEF\xBB\xBF") + QStringLiteral("Дата;Значение\r\n"
                                                                                            "01.03.2010;30,1234\r\n"
                                                                                            "02.03.2010;30,5\r\n"
                                                                                            "03.03.2010;1 030,25\r\n\r\n")
                                                                               .toUtf8());
        // The spy starts just before the import, so only the import's announcements are counted.
        QSignalSpy announced(&dm(), &Tdm::changed);
        import(StoreChange::Table::ExchangeRates, text);
        QCOMPARE(rates(), QStringLiteral("2010-03-01=30.1234/1.0000 643>840 import;2010-03-02=30.5000/1.0000 643>840 import;"
                                         "2010-03-03=1030.2500/1.0000 643>840 import"));
        // Announced once, after the commit: the views reload once.
        QVERIFY(!announced.isEmpty());
        // Each announcement must name the rate table and the pair 643 to 840; the isEmpty check
        // before the loop makes sure there is at least one.
        for (const QList<QVariant> &signal : announced)
            QVERIFY(signal.first().value<StoreChange>().touches(StoreChange::Table::ExchangeRates, {}, 643, 840));
    }

    void oneBadLineWritesNothing_data()
    {
        QTest::addColumn<QString>("badLine");
        QTest::addColumn<QString>("reason");

        QTest::newRow("not a number") << "02.03.2010;abc" << "Line 3: \"abc\" is not a number with the decimal separator \",\"";
        QTest::newRow("decimal point") << "02.03.2010;30.5" << "Line 3: \"30.5\" is not a number with the decimal separator \",\"";
        QTest::newRow("not a day") << "2010-03-02;30,5" << "Line 3: \"2010-03-02\" is not a day written as dd.MM.yyyy";
        QTest::newRow("no such day") << "30.02.2010;30,5" << "Line 3: \"30.02.2010\" is not a day written as dd.MM.yyyy";
        // With the mapping {0, 1, -1} the value is field 2, so a line of one field is reported by
        // its field count.
        QTest::newRow("too few fields") << "02.03.2010" << "Line 3: it has 1 fields, \"Value\" is in field 2";
        QTest::newRow("zero rate") << "02.03.2010;0" << "Line 3: 0 is not above 0: a rate needs a value and a nominal above 0";
        // 123456789012 has twelve whole digits, one more than allowed.
        QTest::newRow("beyond the dialogs' range") << "02.03.2010;123456789012"
                                                   << "Line 3: 123456789012 is out of range (at most eleven whole digits)";
        QTest::newRow("before the first day") << "29.12.1899;30,5" << "Line 3: the day 29.12.1899 is before 30.12.1899";
    }

    void oneBadLineWritesNothing()
    {
        QFETCH(QString, badLine);
        QFETCH(QString, reason);
        // The bad line sits between two good ones, so the refusal cannot come from the last line
        // alone.
        const QString text = QStringLiteral("Дата;Значение\n01.03.2010;30,1\n") + badLine + QStringLiteral("\n03.03.2010;30,3\n");
        // The mapping is given, so the bad line cannot sway what guessColumns picks.
        const CsvImport::Plan plan = planFor(StoreChange::Table::ExchangeRates, text, {0, 1, -1});
        const CsvImport::Checked checked = CsvImport::check(CsvImport::records(text, plan.layout), plan);
        QCOMPARE(checked.badLines, 1);
        QCOMPARE(checked.report(), reason);
        try {
            // QFAIL is reached only if write returns. The message is a summary of lines ("1 of its
            // 3") followed by the same report as check.
            CsvImport::write(dm(), plan, checked, 840);
            QFAIL("a file with a bad line was written");
        } catch (const TessaranError &error) {
            QCOMPARE(error.message(), QStringLiteral("The file was not imported: 1 of its 3 lines have problems. Nothing was "
                                                     "written.\n")
                                          + reason);
        }
        // Neither good day, 01.03 nor 03.03, was written.
        QCOMPARE(rates(), QString());
    }

    void theFirstHundredProblemsAreListed()
    {
        QString text = QStringLiteral("Date,Value\n");
        // 150 lines with the value "x", every one of them bad.
        for (int i = 0; i < 150; ++i)
            text += QStringLiteral("2010-01-01,x\n");
        const CsvImport::Plan plan = planFor(StoreChange::Table::ExchangeRates, text, {0, 1, -1});
        const CsvImport::Checked checked = CsvImport::check(CsvImport::records(text, plan.layout), plan);
        QCOMPARE(checked.badLines, 150);
        QCOMPARE(checked.problems.size(), CsvImport::ListedProblems);
        QCOMPARE(checked.problems.first().line, 2);
        QCOMPARE(checked.problems.last().line, 101);
        QVERIFY(checked.report().endsWith(QStringLiteral("... and 50 more lines with problems")));
    }

    // A failure of the store after the check undoes every step, the first ones too.
    void aFailingStepUndoesTheWholeImport()
    {
        QList<Tdm::ExchangeRateValue> values;
        // 2500 consecutive days starting 1 January 2000. The import writes them in several steps,
        // and index 2200 lies beyond the first two.
        for (int i = 0; i < 2500; ++i)
            values << Tdm::ExchangeRateValue{643, 840, amount("30"), amount("1"), QDate(2000, 1, 1).addDays(i)};
        // A day beyond the server's dates: it refuses the third step.
        values[2200].DayDate = QDate(12000, 1, 1);
        QVERIFY_THROWS_EXCEPTION(TessaranError, dm().ExchangeRatesImport(values, CsvImport::Source));
        // A count of 0 shows that the rows of the steps already written were rolled back as well.
        QCOMPARE(store->scalar(QStringLiteral("SELECT COUNT(*) FROM tblexchangerate")), QStringLiteral("0"));
    }

    // The euro bank's history, its USD column mapped to the nominal of EUR against USD:
    // stored as the euro bank's plug-in stores its rates.
    void euroBankHistoryThroughTheMapping()
    {
        // Germany is selected, so the rows are stored from 978 (EUR).
        selectCountry(QStringLiteral("Germany"));
        const QString text = sample(QStringLiteral("eurofxref-hist_2022-02-21_2022-03-08.csv"));
        const CsvImport::Plan guessed = planFor(StoreChange::Table::ExchangeRates, text);
        // The file is read with ",", ".", ISO days and a header although the default locale is
        // Russian.
        QCOMPARE(guessed.layout.format.separator, QLatin1Char(','));
        QCOMPARE(guessed.layout.format.decimalPoint, QLatin1Char('.'));
        QCOMPARE(guessed.layout.format.dateFormat, QStringLiteral("yyyy-MM-dd"));
        QVERIFY(guessed.layout.header);
        // "Date" names the day; the first column of numbers is taken as the value.
        QCOMPARE(guessed.columns, (QList<int>{0, 1, -1}));

        import(StoreChange::Table::ExchangeRates, text, 840, {0, -1, 1});
        // With the value unmapped, FromNumberUnits is stored as 1 and the USD figure goes to
        // ToNumberUnits; 12 such rows come from the sample.
        QCOMPARE(store->scalar(QStringLiteral("SELECT COUNT(*) FROM tblexchangerate WHERE FromCurrency=978 AND "
                                              "ToCurrency=840 AND FromNumberUnits=1 AND Source='import'")),
                 QStringLiteral("12"));
        // The looked-up rate is the division 1 / 1.1162 = 0.89590..., shown to four places.
        QCOMPARE(dm().GetExchangeRateByDate(QStringLiteral("EUR"), QStringLiteral("USD"), QDateTime(QDate(2022, 3, 1), QTime())),
                 QStringLiteral("C:0,8959"));   // 1 / 1.1162
        QCOMPARE(rates(QStringLiteral("DayDate='2022-02-21'")), QStringLiteral("2022-02-21=1.0000/1.1338 978>840 import"));
    }

    // Its RUB column has no rates after 1 March 2022: those lines are named, nothing is written.
    void euroBankColumnWithoutRatesIsRefused()
    {
        selectCountry(QStringLiteral("Germany"));
        const QString text = sample(QStringLiteral("eurofxref-hist_2022-02-21_2022-03-08.csv"));
        const CsvImport::Plan plan = planFor(StoreChange::Table::ExchangeRates, text, {0, -1, 23});
        const CsvImport::Checked checked = CsvImport::check(CsvImport::records(text, plan.layout), plan);
        QCOMPARE(checked.badLines, 5);
        QCOMPARE(checked.problems.first().line, 2);
        QCOMPARE(checked.problems.first().reason, QStringLiteral("\"N/A\" is not a number with the decimal separator \".\""));
        // The write is refused with 643 as the other currency, and the table stays empty.
        QVERIFY_THROWS_EXCEPTION(TessaranError, CsvImport::write(dm(), plan, checked, 643));
        QCOMPARE(rates(), QString());
    }

    // The list as the window exports it, in both forms, imported back unchanged; a value
    // corrected in between comes back corrected.
    void exportedListReadsBack_data()
    {
        QTest::addColumn<bool>("spreadsheet");
        QTest::newRow("for programs") << false;
        QTest::newRow("for a spreadsheet") << true;
    }

    void exportedListReadsBack()
    {
        QFETCH(bool, spreadsheet);
        // Two manual rates for Russia against USD, the second with a nominal of 100.
        dm().ExchangeRateAdd(643, 840, amount("30.1234"), amount("1"), QDate(2010, 3, 1), QStringLiteral("manual"));
        dm().ExchangeRateAdd(643, 840, amount("3050.5"), amount("100"), QDate(2010, 3, 2), QStringLiteral("manual"));
        // Selecting USD and the rate kind makes mqryExchangeRate list exactly these two rows,
        // which ListExport::csv reads.
        dm().selection()->selectCurrency(840);
        dm().selection()->selectKind(StoreChange::Table::ExchangeRates);
        const CsvFormat format = spreadsheet ? CsvFormat::forSpreadsheet() : CsvFormat::forPrograms();
        const QList<ExportColumn> columns{{QStringLiteral("DayDate"), QStringLiteral("Дата")},
                                          {QStringLiteral("FromNumberUnits"), QStringLiteral("Значение")},
                                          {QStringLiteral("ToNumberUnits"), QStringLiteral("Номинал валюты")}};
        QString text = ListExport::csv(*dm().mqryExchangeRate, columns, format);
        // The spreadsheet form uses ";", decimal commas and dd.MM.yyyy; the program form uses ",",
        // points and ISO days. Both end lines with CRLF.
        QCOMPARE(text, spreadsheet ? QStringLiteral("Дата;Значение;Номинал валюты\r\n01.03.2010;30,1234;1\r\n02.03.2010;3050,5;100\r\n")
                                   : QStringLiteral("Дата,Значение,Номинал валюты\r\n2010-03-01,30.1234,1\r\n2010-03-02,3050.5,100\r\n"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("rates.csv"));
        // Saved with the same format and read back from disk, so the file's encoding goes through
        // the round trip too.
        ListExport::save(path, text, format);
        text = CsvText::readFile(path);
        // Only the 1 March value changes; "3050,5" and "3050.5" do not contain the replaced text.
        text.replace(spreadsheet ? QStringLiteral("30,1234") : QStringLiteral("30.1234"),
                     spreadsheet ? QStringLiteral("31,5") : QStringLiteral("31.5"));
        import(StoreChange::Table::ExchangeRates, text, 840, {0, 1, 2});
        // Both days are rewritten with source "import", and a count of 2 shows that no rows were
        // added.
        QCOMPARE(rates(), QStringLiteral("2010-03-01=31.5000/1.0000 643>840 import;2010-03-02=3050.5000/100.0000 643>840 import"));
        QCOMPARE(store->scalar(QStringLiteral("SELECT COUNT(*) FROM tblexchangerate")), QStringLiteral("2"));
    }

    void indicators_data()
    {
        // Each row holds the list, the file text, a query that reads the table back, and the text
        // that query must give.
        QTest::addColumn<StoreChange::Table>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("stored");

        // 1 June already holds 8 (added in indicators), so it is rewritten as 7.75.
        QTest::newRow("refinancing rate") << StoreChange::Table::RefinancingRate
                                          << "Дата;Значение\n01.06.2010;7,75\n15.06.2010;7,5\n"
                                          << "SELECT GROUP_CONCAT(CONCAT(DayDate,'=',mvalue,' ',Source) ORDER BY DayDate) "
                                             "FROM tblfederalfundsrate"
                                          << "2010-06-01=7.7500 import,2010-06-15=7.5000 import";
        QTest::newRow("inflation index") << StoreChange::Table::InflationIndex << "Date,Value\n2010-01-01,2.4\n"
                                         << "SELECT GROUP_CONCAT(CONCAT(DayDate,'=',mvalue,' ',Source)) FROM tblinflationindex"
                                         << "2010-01-01=2.4000 import";
        // The empty "Per hour" field of 2011 is stored as 0.
        QTest::newRow("minimum wage") << StoreChange::Table::MinimumWage
                                      << "Date,Per month,Per hour\n2010-06-01,4330,26.5\n2011-01-01,4611,\n"
                                      << "SELECT GROUP_CONCAT(CONCAT(DayDate,'=',mValue,'/',mValueInDay,' ',Source) ORDER BY DayDate) "
                                         "FROM tblminimumwage"
                                      << "2010-06-01=4330.0000/26.5000 import,2011-01-01=4611.0000/0.0000 import";
        // VAT has no day: its records are matched by rate, so the existing 20 "Standard" takes the
        // new description. The quotes keep the ";" inside that field.
        QTest::newRow("VAT") << StoreChange::Table::VAT << "Value;Description\n20;\"Standard; most goods\"\n10;Food\n"
                             << "SELECT GROUP_CONCAT(CONCAT(mvalue,' ',Description,' ',Source) ORDER BY mvalue) FROM tblvat"
                             << "10.0000 Food import,20.0000 Standard; most goods import";
    }

    // A record of the day the list has (for VAT: of the rate) is rewritten, the others added.
    void indicators()
    {
        QFETCH(StoreChange::Table, table);
        QFETCH(QString, text);
        QFETCH(QString, sql);
        QFETCH(QString, stored);
        // Both rows are added for every case, but only the imported list's table is read back.
        dm().FederalFundsRateAdd(amount("8"), QDate(2010, 6, 1), QStringLiteral("manual"));
        dm().VATAdd(amount("20"), QStringLiteral("Standard"), QStringLiteral("manual"));
        QSignalSpy announced(&dm(), &Tdm::changed);
        import(table, text);
        QCOMPARE(store->scalar(sql), stored);
        // Exactly one announcement per import, naming the list and the selected country.
        QCOMPARE(announced.size(), 1);
        QVERIFY(announced.first().first().value<StoreChange>().touches(table, dm().selection()->countryId()));
    }

    // A file of the command line's export, read back under another language: its header
    // names the nominal, which is not 1 for every currency.
    void commandLineExportMapsByItsHeader()
    {
        const QString text = QStringLiteral("Date,Value,Currency units\r\n2010-06-01,3050.5,100\r\n");
        // Under the Russian locale the English header still maps all three columns, "Currency
        // units" to the nominal.
        QCOMPARE(planFor(StoreChange::Table::ExchangeRates, text).columns, (QList<int>{0, 1, 2}));
        import(StoreChange::Table::ExchangeRates, text);
        // Stored as 3050.5 per 100 units rather than per 1.
        QCOMPARE(rates(), QStringLiteral("2010-06-01=3050.5000/100.0000 643>840 import"));
    }

    void requiredColumnsMustBeMapped()
    {
        const QString text = QStringLiteral("a,b\n2010-01-01,1\n");
        try {
            // The header "a,b" names nothing. The mapping leaves both the value and the nominal
            // unmapped, so check throws before any line is looked at. One of the two is enough, as
            // the message's "or" says.
            CsvImport::check(CsvImport::records(text, planFor(StoreChange::Table::ExchangeRates, text).layout),
                             planFor(StoreChange::Table::ExchangeRates, text, {0, -1, -1}));
            QFAIL("a plan without a value was taken");
        } catch (const TessaranError &error) {
            QCOMPARE(error.message(), QStringLiteral("Choose the column of \"Value\" or of \"Nominal\""));
        }
    }

    // The mapping comes back for a file of the same header in another column order.
    void mappingIsRememberedPerList()
    {
        // The mapping is stored with the header names it was made for; VAT's is stored without any
        // header.
        ImportMemory::remember(StoreChange::Table::ExchangeRates, {0, -1, 1}, {"Date", "USD", "JPY"});
        ImportMemory::remember(StoreChange::Table::VAT, {2, -1}, {});
        // Recall maps by name: "Date" is now at 1 and "USD" at 2, so {0, -1, 1} becomes {1, -1,
        // 2}.
        QCOMPARE(ImportMemory::recall(StoreChange::Table::ExchangeRates, {"JPY", "Date", "USD"}, 3), (QList<int>{1, -1, 2}));
        // A header lacking a remembered name (USD here) gives no mapping.
        QCOMPARE(ImportMemory::recall(StoreChange::Table::ExchangeRates, {"Date", "GBP"}, 2), QList<int>());
        QCOMPARE(ImportMemory::recall(StoreChange::Table::VAT, {}, 3), (QList<int>{2, -1}));
        // Without names, the stored columns are used only if the file has them: column 2 needs at
        // least 3 fields.
        QCOMPARE(ImportMemory::recall(StoreChange::Table::VAT, {}, 2), QList<int>());
        // A list with nothing remembered gives an empty mapping.
        QCOMPARE(ImportMemory::recall(StoreChange::Table::MinimumWage, {}, 2), QList<int>());
    }
};

// A console application object is enough, as nothing here draws.
QTEST_GUILESS_MAIN(CsvImportTest)
#include "tst_CsvImport.moc"
