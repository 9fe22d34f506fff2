// A run of the European Central Bank's plug-in end to end inside the process: the real
// store in a temporary folder, the host callback, and a local HTTP server serving the
// bank's saved answers. Run under Russian regional settings (see CMakeLists): the stored
// rate is read back as the automation interface answers it there.
#include "tests/support/BankServer.h"
#include "plugins/BankSettings.h"
#include "store/Query.h"
#include "platform/Registry.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/BankRun.h"
#include "plugins/TECBUpdatePlug.h"
#include "platform/TessaranError.h"
#include "settings/TessaranSettings.h"

#include <QtTest>

namespace {

using Calls = QList<QPair<int, int>>;


// The sample covers 1 to 10 March 2010; usdRates holds eight days, since 6 and 7 March 2010 are a
// weekend.
const QByteArray usdAnswer = BankServer::sample(QStringLiteral("ecb_usd_2010-03-01_2010-03-10.csv"));
// Everything up to and including the first newline, the CSV header alone, serves as an answer with
// columns but no rows.
const QByteArray csvHeader = usdAnswer.left(usdAnswer.indexOf('\n') + 1);
const QByteArray noResults = BankServer::sample(QStringLiteral("ecb_404_no_results.json"));

BankServer::Response ok(const QByteArray &body)
{
    // Each successful answer built here carries the SDMX-CSV media type.
    return BankServer::Response::ok(body, "application/vnd.sdmx.data+csv; version=1.0.0");
}

// The dollar's answer with the first `from` after its second day's date changed.
BankServer::Response usdChanged(const QByteArray &from, const QByteArray &to)
{
    QByteArray answer = usdAnswer;
    // Searching from the second day's date leaves the first day's row untouched, so tests can
    // expect that row stored before the changed one is refused.
    const qsizetype second = answer.indexOf("2010-03-02");
    const qsizetype at = answer.indexOf(from, second);
    // Q_ASSERT is compiled out when QT_NO_DEBUG is defined; in debug builds a missing `from` stops
    // here rather than serving the sample unchanged.
    Q_ASSERT(at > 0);
    return ok(answer.replace(at, from.size(), to));
}

// One string per stored day, in day order, with fields joined by '|'; tests take prefixes with
// mid() for runs that stop partway.
const QStringList usdRates{"2010-03-01|978|840|1.0000|1.3525|internet", "2010-03-02|978|840|1.0000|1.3548|internet",
                           "2010-03-03|978|840|1.0000|1.3641|internet", "2010-03-04|978|840|1.0000|1.3668|internet",
                           "2010-03-05|978|840|1.0000|1.3582|internet", "2010-03-08|978|840|1.0000|1.3662|internet",
                           "2010-03-09|978|840|1.0000|1.3557|internet", "2010-03-10|978|840|1.0000|1.3610|internet"};

} // namespace

class ECBUpdateTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Created once in initTestCase, so the countries loaded there stay for every test; init only
    // empties tblexchangerate.
    std::unique_ptr<StoreFixture> m_store;
    BankServer m_bank;
    // Rebuilt in init and released in cleanup, so each test starts with a fresh plug, host, error
    // text and progress record.
    std::unique_ptr<BankRun> m_run;

    Tdm &dm() { return m_store->dm(); }

    // Opens the per-user settings key and creates it when absent, so both the write in init and
    // the delete in addressComesFromTheSettings find it.
    RegistryKey settingsKey() { return RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing); }

    // One run of the currency with these codes against the country's currency.
    bool run(const QString &letters, int numeric, const QDate &first, const QDate &last, int countryCurrency = 978)
    {
        CostomOptinsAndParam options;
        options.Country = QStringLiteral("Germany");
        options.CurrencyDeciminal = countryCurrency;
        options.ToCurrencyDeciminal = numeric;
        // Only the first three Latin-1 bytes are copied: an empty code copies nothing into
        // ToCurrencyLetter, and "U/D" passes through for the plug to refuse.
        const QByteArray code = letters.toLatin1().left(3);
        std::copy(code.cbegin(), code.cend(), options.ToCurrencyLetter.begin());
        // Only success is returned; the error text and progress calls stay on m_run for the checks
        // that follow.
        return m_run->run(options, DayRange{first, last});
    }

    QStringList rates() { return m_run->storedRates(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestAndRateOfTheDollar();
    void addressComesFromTheSettings();
    void answers_data();
    void answers();
    void cancelHalfwayKeepsWhatWasStored();
    void refusedBeforeAnyRequest_data();
    void refusedBeforeAnyRequest();
};

void ECBUpdateTest::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Points the per-user configuration location at the temporary folder before the store or any
    // settings key is opened.
    qputenv("XDG_CONFIG_HOME", m_config.filePath(QStringLiteral("config")).toUtf8());
    // The environment value replaces the stored address, as addressComesFromTheSettings checks, so
    // an inherited value would bypass the test server's address that init writes.
    qunsetenv("TESSARAN_ECB_ADDRESS");
    m_store = std::make_unique<StoreFixture>();
    // Germany's 978 is the default country currency of run(); UAH backs the unknown-currency row,
    // RUB the discontinued row and the rouble refusal, and SEK the December 2024 rows.
    m_store->loadCountries({{QStringLiteral("Germany"), QStringLiteral("EUR"), 978},
                            {QStringLiteral("Russia"), QStringLiteral("RUB"), 643},
                            {QStringLiteral("United States"), QStringLiteral("USD"), 840},
                            {QStringLiteral("Sweden"), QStringLiteral("SEK"), 752},
                            {QStringLiteral("Ukraine"), QStringLiteral("UAH"), 980}});
    // One local server serves the whole case; init writes its address into the settings before
    // each test.
    QVERIFY(m_bank.listen());
}

void ECBUpdateTest::init()
{
    RegistryKey key = settingsKey();
    // Rewritten every test because addressComesFromTheSettings deletes the value and leaves
    // another address stored in its place.
    key.writeString(QStringLiteral("ECBAddress"), m_bank.address());
    dm().MyEmbCon->execute(QStringLiteral("DELETE FROM tblexchangerate"));
    // The factory hands the run's front to a new TECBUpdatePlug, so the plug talks to the same
    // front whose told texts refusedBeforeAnyRequest inspects.
    m_run = std::make_unique<BankRun>(dm(), [](std::shared_ptr<iUpdateFront> front) {
        return std::make_unique<TECBUpdatePlug>(std::move(front));
    });
    // Without this, requests() would still hold the previous test's requests and the counts of one
    // and zero would fail.
    m_bank.clearRequests();
    // The dollar sample is the default answer to every request; answers replaces it with its own
    // handler.
    m_bank.serve(ok(usdAnswer));
}

void ECBUpdateTest::cleanup()
{
    // Destroys the plug and host before the next init builds new ones.
    m_run.reset();
}

void ECBUpdateTest::requestAndRateOfTheDollar()
{
    QVERIFY2(run(QStringLiteral("USD"), 840, QDate(2010, 3, 1), QDate(2010, 3, 10)), qPrintable(m_run->error));
    // With rates in the answer, the run sends exactly one request and no follow-up for the last
    // observation.
    QCOMPARE(m_bank.requests().size(), 1);
    QCOMPARE(m_bank.requests().first().target,
             QByteArray("/service/data/EXR/D.USD.EUR.SP00.A?startPeriod=2010-03-01&endPeriod=2010-03-10&format=csvdata"));
    // Eight rates: 1 to 10 March less the weekend of 6 and 7 March.
    QCOMPARE(m_run->plug->LastStored(), 8);
    // Nine progress calls for eight rates, the last of them (0, 0).
    QCOMPARE(m_run->progress.size(), 9);
    QCOMPARE(m_run->progress.last(), qMakePair(0, 0));
    // Euros per dollar, written as a Russian locale writes numbers: 1 / 1.3525.
    QCOMPARE(dm().GetExchangeRateByDate(QStringLiteral("EUR"), QStringLiteral("USD"), QDate(2010, 3, 1).startOfDay()),
             QStringLiteral("C:0,7394"));
}

void ECBUpdateTest::addressComesFromTheSettings()
{
    // init wrote the test server's address into the settings, so load returns that address.
    QCOMPARE(BankSettings::load(ECBBank).address, m_bank.address());
    RegistryKey key = settingsKey();
    key.deleteValue(QStringLiteral("ECBAddress"));
    // With the value deleted, load falls back to the bank's public address.
    QCOMPARE(BankSettings::load(ECBBank).address, QStringLiteral("https://data-api.ecb.europa.eu"));
    // The central bank's address is a setting of its own.
    QCOMPARE(BankSettings::load(CBRBank).address, QStringLiteral("https://www.cbr.ru"));

    // The environment replaces the stored address for the process.
    key.writeString(QStringLiteral("ECBAddress"), QStringLiteral("http://127.0.0.1:1"));
    qputenv("TESSARAN_ECB_ADDRESS", m_bank.address().toUtf8());
    const bool done = run(QStringLiteral("USD"), 840, QDate(2010, 3, 1), QDate(2010, 3, 10));
    // Unset before QVERIFY2, because a failing check returns from the test and would leave the
    // override in place for later tests.
    qunsetenv("TESSARAN_ECB_ADDRESS");
    // Success shows the environment value was used, since the stored address is not the test
    // server's.
    QVERIFY2(done, qPrintable(m_run->error));
}

void ECBUpdateTest::answers_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("numeric");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<BankServer::Response>("answer");     // to the request for the days
    QTest::addColumn<BankServer::Response>("lastAnswer"); // to the request for the last rate
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("failure"); // empty: the run completes

    const QDate march1(2010, 3, 1);
    const QDate march10(2010, 3, 10);
    const QString usd = QStringLiteral("USD");
    // A 404 carrying the bank's no-results body, used both for days without rates and for a series
    // that does not exist.
    const BankServer::Response none = BankServer::Response::answer(404, "Not Found", noResults);
    const BankServer::Response lastSek = ok(BankServer::sample(QStringLiteral("ecb_sek_last_2024-12-24.csv")));
    // 21 and 22 December 2024 are a Saturday and Sunday; the last-rate answer holds the rate of 24
    // December, which follows them, and the message expected is of empty days.
    const QString noRatesInTheDays = QStringLiteral("has no rates of SEK from 21.12.2024 to 22.12.2024: no rates in these days");

    QTest::newRow("ten days, the weekend missing") << usd << 840 << march1 << march10 << ok(usdAnswer) << none
                                                   << usdRates << QString();
    // Of the days from 20 to 24 December, only 24 December is stored.
    QTest::newRow("the bank's answer, the title quoted with commas")
        << QStringLiteral("SEK") << 752 << QDate(2024, 12, 20) << QDate(2024, 12, 24) << lastSek << none
        << QStringList{"2024-12-24|978|752|1.0000|11.5335|internet"} << QString();
    QTest::newRow("empty range: 200 with an empty body")
        << QStringLiteral("SEK") << 752 << QDate(2024, 12, 21) << QDate(2024, 12, 22) << ok(QByteArray()) << lastSek
        << QStringList() << noRatesInTheDays;
    QTest::newRow("empty range: the header alone")
        << QStringLiteral("SEK") << 752 << QDate(2024, 12, 21) << QDate(2024, 12, 22) << ok(csvHeader) << lastSek
        << QStringList() << noRatesInTheDays;
    QTest::newRow("empty range: 404 No results found.")
        << QStringLiteral("SEK") << 752 << QDate(2024, 12, 21) << QDate(2024, 12, 22) << none << lastSek
        << QStringList() << noRatesInTheDays;
    // Both requests are answered 404, and the expected message names the series key built from the
    // letters.
    QTest::newRow("unknown currency") << QStringLiteral("UAH") << 980 << march1 << march10 << none << none
                                      << QStringList()
                                      << QStringLiteral("publishes no euro rates of UAH (it has no series EXR.D.UAH.EUR.SP00.A)");
    // The days answer is empty and the latest observation, 1 March 2022, comes before the range
    // starting 2 March; the message reports a currency no longer published.
    QTest::newRow("discontinued currency")
        << QStringLiteral("RUB") << 643 << QDate(2022, 3, 2) << QDate(2022, 3, 10) << ok(QByteArray())
        << ok(BankServer::sample(QStringLiteral("ecb_rub_last_2022-03-01.csv"))) << QStringList()
        << QStringLiteral("no longer publishes euro rates of RUB: its last rate is of 01.03.2022");
    // The row of 1 March is stored before the changed row of 2 March is refused, hence
    // usdRates.mid(0, 1); the zero and too-large rows expect the same.
    QTest::newRow("negative value") << usd << 840 << march1 << march10 << usdChanged("1.3548", "-1.3548") << none
                                    << usdRates.mid(0, 1)
                                    << QStringLiteral("record of 2010-03-02 was refused: Value \"-1.3548\" is not above 0");
    QTest::newRow("zero value") << usd << 840 << march1 << march10 << usdChanged("1.3548", "0") << none
                                << usdRates.mid(0, 1) << QStringLiteral("was refused: Value \"0\" is not above 0");
    // 100000000000000 equals the upper bound named in the message, so both ends of the range are
    // excluded.
    QTest::newRow("value too large") << usd << 840 << march1 << march10 << usdChanged("1.3548", "100000000000000")
                                     << none << usdRates.mid(0, 1)
                                     << QStringLiteral("Value \"100000000000000\" is not above 0 and below 100000000000000");
    // The comma splits the value into two fields: with the header on row 1 and 1 March on row 2,
    // the 2 March row is row 3, with one field more than the header, and nothing is stored.
    QTest::newRow("value not a number") << usd << 840 << march1 << march10 << usdChanged("1.3548", "1,3548") << none
                                        << QStringList() << QStringLiteral("row 3 has 33 fields, the header 32");
    // The answer still holds days from 8 March on; the five days from 1 to 5 March are stored and
    // 8 March is refused.
    QTest::newRow("day outside the range") << usd << 840 << march1 << QDate(2010, 3, 5) << ok(usdAnswer) << none
                                           << usdRates.mid(0, 5)
                                           << QStringLiteral("record of 2010-03-08 was refused: the day lies outside "
                                                             "the days asked for, 01.03.2010 to 05.03.2010");
    // The key replaced is the first one after the date of 2 March, which lies in a later row; the
    // two stored days show the refusal falls on 3 March.
    QTest::newRow("another currency's series") << usd << 840 << march1 << march10
                                               << usdChanged("EXR.D.USD.EUR", "EXR.D.JPY.EUR") << none
                                               << usdRates.mid(0, 2)
                                               << QStringLiteral("is not of the currency asked for, EXR.D.USD.EUR.SP00.A");
    QTest::newRow("endless body") << usd << 840 << march1 << march10 << BankServer::Response::stream(-1) << none
                                  << QStringList() << QStringLiteral("exceeded the limit of 8 MB");
    // The message quotes the page's text without its tags.
    QTest::newRow("an HTML page") << usd << 840 << march1 << march10
                                  << ok("<html><body><h1>Request blocked.</h1></body></html>") << none << QStringList()
                                  << QStringLiteral("is not a list of rates (its header has no TIME_PERIOD and OBS_VALUE "
                                                    "columns). It begins: \"Request blocked.\"");
    // The quote dangles after the complete sample, yet no rate is expected to be stored.
    QTest::newRow("unterminated quote") << usd << 840 << march1 << march10 << ok(usdAnswer + "\"broken") << none
                                        << QStringList() << QStringLiteral("a quoted field does not end");
    QTest::newRow("failed download") << usd << 840 << march1 << march10
                                     << BankServer::Response::answer(500, "Internal Server Error", "Maintenance")
                                     << none << QStringList()
                                     << QStringLiteral("answered HTTP 500 Internal Server Error");
}

void ECBUpdateTest::answers()
{
    QFETCH(QString, code);
    QFETCH(int, numeric);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(BankServer::Response, answer);
    QFETCH(BankServer::Response, lastAnswer);
    QFETCH(QStringList, stored);
    QFETCH(QString, failure);
    // Requests asking for lastNObservations=1 get lastAnswer; every other request gets answer.
    m_bank.setHandler([&](const BankServer::Request &request) {
        return request.target.contains("lastNObservations=1") ? lastAnswer : answer;
    });
    const bool done = run(code, numeric, first, last);
    QCOMPARE(rates(), stored);
    // Progress ends with (0, 0) whether the run completes or fails.
    QCOMPARE(m_run->progress.last(), qMakePair(0, 0));
    if (failure.isEmpty()) {
        QVERIFY2(done, qPrintable(m_run->error));
        QCOMPARE(m_run->plug->LastStored(), int(stored.size()));
        return;
    }
    QVERIFY(!done);
    // failure is a fragment that the full error message must contain.
    QVERIFY2(m_run->error.contains(failure), qPrintable(m_run->error.left(2000)));
    // The error stays under 1000 characters even when the answer is an HTML page or an endless
    // body.
    QVERIFY2(m_run->error.size() < 1000, qPrintable(m_run->error.left(2000)));
}

void ECBUpdateTest::cancelHalfwayKeepsWhatWasStored()
{
    // Cancelling on the (1, 8) progress call leaves two of the eight rates stored, as the expected
    // message states.
    connect(m_run->host.get(), &TDefaultOutIntf::progressChanged, m_run->host.get(), [this](int value, int count) {
        if (value == 1 && count == 8)
            m_run->host->Cancel();
    });
    QVERIFY(!run(QStringLiteral("USD"), 840, QDate(2010, 3, 1), QDate(2010, 3, 10)));
    QVERIFY2(m_run->error.contains(QStringLiteral("The update of USD was cancelled after 2 of 8 rates; 2 rates were stored")),
             qPrintable(m_run->error));
    QCOMPARE(rates(), usdRates.mid(0, 2));
    // Two progress calls come before the closing (0, 0).
    QCOMPARE(m_run->progress, (Calls{{0, 8}, {1, 8}, {0, 0}}));
}

void ECBUpdateTest::refusedBeforeAnyRequest_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("numeric");
    QTest::addColumn<int>("countryCurrency");
    QTest::addColumn<QString>("told");

    // The bank quotes against the euro only, so a country with the rouble (643) is refused.
    QTest::newRow("the country's currency is the rouble")
        << QStringLiteral("USD") << 840 << 643 << QStringLiteral("quotes rates against the euro (978). Germany has the currency 643");
    QTest::newRow("no letter code") << QString() << 840 << 978
                                    << QStringLiteral("The currency 840 has no letter code of three capital letters");
    // A slash in the letters would add a segment to the request address; only three capital
    // letters are accepted.
    QTest::newRow("letters that would change the address")
        << QStringLiteral("U/D") << 840 << 978 << QStringLiteral("no letter code of three capital letters (\"U/D\")");
    QTest::newRow("the euro itself") << QStringLiteral("EUR") << 978 << 978
                                     << QStringLiteral("The euro's rate against the euro is 1");
}

void ECBUpdateTest::refusedBeforeAnyRequest()
{
    QFETCH(QString, code);
    QFETCH(int, numeric);
    QFETCH(int, countryCurrency);
    QFETCH(QString, told);
    QVERIFY(!run(code, numeric, QDate(2010, 3, 1), QDate(2010, 3, 10), countryCurrency));
    // These refusals do not set error: the plug tells the front once and sends no request to the
    // server.
    QVERIFY(m_run->error.isEmpty());
    QCOMPARE(m_run->front->told.size(), 1);
    QVERIFY2(m_run->front->told.first().contains(told), qPrintable(m_run->front->told.first()));
    QVERIFY(m_bank.requests().isEmpty());
}

QTEST_GUILESS_MAIN(ECBUpdateTest)
#include "tst_ECBUpdate.moc"
