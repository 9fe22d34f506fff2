// A run of the bank plug-in end to end inside the process: the real store in a
// temporary folder, the host callback, and a local HTTP server serving the bank's saved
// answers, reached directly or through a proxy. Run under Russian, American and German
// regional settings (see CMakeLists).
#include "tests/support/BankServer.h"
#include "plugins/CBRCodeMap.h"
#include "store/Query.h"
#include "platform/Registry.h"
#include "tests/support/Socks5Proxy.h"
#include "tests/support/StoreFixture.h"
#include "plugins/TCBRUpdatePlug.h"
#include "tests/support/BankRun.h"
#include "platform/TessaranError.h"
#include "settings/TessaranSettings.h"

#include <QtTest>

namespace {

using Calls = QList<QPair<int, int>>;

// What is not there on a run through the proxy.
enum class Down { Nothing, Proxy, Bank, BankSilent };

// A port of 127.0.0.1 nobody listens on.
quint16 closedPort()
{
    // Listens on a port chosen by the system, reads its number, and closes it when the server goes
    // out of scope. Nothing should be listening there afterwards. Returns 0 if listening failed.
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0;
}


// The saved answer with its last record cut off.
QByteArray withoutLastRecord(QByteArray answer)
{
    // Finds the last "<Record" and the first "</Record>" after it. It then removes everything from
    // the opening tag through the closing one, leaving the rest of the answer intact.
    const qsizetype last = answer.lastIndexOf("<Record");
    const qsizetype end = answer.indexOf("</Record>", last) + int(qstrlen("</Record>"));
    return answer.remove(last, end - last);
}

// Built once, when the file's statics are initialised, from the sample with its last record
// removed. The tests below expect exactly three records from it.
const QByteArray threeRecords = withoutLastRecord(BankServer::sample(QStringLiteral("dynamic_2.xml")));

// The parameters of a request's query, each decoded once.
QHash<QString, QString> parameters(const QByteArray &target)
{
    QHash<QString, QString> result;
    for (const QByteArray &item : target.mid(target.indexOf('?') + 1).split('&')) {
        const qsizetype equals = item.indexOf('=');
        result.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(item.left(equals))),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(item.mid(equals + 1))));
    }
    return result;
}

// The dollar's answer for 01.09.2018 and 04.09.2018 with the second record's text changed.
BankServer::Response secondRecord(const QByteArray &from, const QByteArray &to)
{
    // Finds the second "<Record" by searching after the first one. It then changes only the first
    // occurrence of `from` at or after that point, so the first record stays as saved. The
    // assertion checks only in debug builds.
    QByteArray answer = BankServer::sample(QStringLiteral("dynamic_5.xml"));
    const qsizetype second = answer.indexOf("<Record", answer.indexOf("<Record") + 1);
    const qsizetype at = answer.indexOf(from, second);
    Q_ASSERT(at > 0);
    return BankServer::Response::ok(answer.replace(at, from.size(), to));
}

} // namespace

// Lets the Down values travel in the socks5Proxy data table.
Q_DECLARE_METATYPE(Down)

class CBRUpdateTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Created in initTestCase only after the environment variables are set, and kept for the whole
    // test case.
    std::unique_ptr<StoreFixture> m_store;
    BankServer m_bank;
    Socks5Proxy m_socks;
    // Rebuilt in init and released in cleanup, so each test gets a fresh plug-in, host and front.
    // The store, bank server and proxy persist across tests.
    std::unique_ptr<BankRun> m_run;

    Tdm &dm() { return m_store->dm(); }

    // Opens the current user's settings key, creating it if needed. Tests write there the options
    // the plug-in reads on its next run.
    RegistryKey settingsKey() { return RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing); }

    // One run of the currency with this numeric code from the rouble, over the days.
    bool run(int toCurrency, const QDate &first = QDate(2018, 9, 1), const QDate &last = QDate(2018, 9, 10),
             int fromCurrency = 643)
    {
        // Asks for the rate of toCurrency in fromCurrency over the given days. It returns the
        // run's success, and the run keeps its failure text in m_run->error. The default ten days
        // include both days of the dollar sample.
        return m_run->run(BankRun::roublesPer(toCurrency, fromCurrency), DayRange{first, last});
    }

    // Stored rows as text "day|from|to|value|nominal|source", for example
    // "2018-09-01|643|392|61.4704|100.0000|internet".
    QStringList rates() { return m_run->storedRates(); }

    QStringList ids()
    {
        // Row identifiers in day order. Comparing them before and after a run shows whether rows
        // were rewritten or added.
        Query q(dm().MyEmbCon, QStringLiteral("SELECT id FROM tblexchangerate ORDER BY DayDate"));
        q.Open();
        QStringList result;
        for (q.First(); !q.Eof(); q.Next())
            result << q.FieldByName(QStringLiteral("id")).AsString();
        return result;
    }

    void writeMap(const QByteArray &text)
    {
        // Truncates the code map file before writing, so no entry of the shipped map survives into
        // the case under test.
        QFile map(CBRCodeMap::filePath());
        QVERIFY(map.open(QIODevice::WriteOnly | QIODevice::Truncate));
        map.write(text);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestCarriesThePathAndHeaders();
    void headersComeFromTheSettings();
    void mapEntries_data();
    void mapEntries();
    void nominal100IsStoredAsTheBankGivesIt();
    void emptyRangeCompletesWithNothingStored();
    void progressAfterEveryValueThenTheEnd();
    void secondRunOverwritesTheSameRows();
    void redirectIsFollowed();
    void failedAnswersStoreNothing_data();
    void failedAnswersStoreNothing();
    void silentServerHitsTheTimeOut();
    void recordThatDoesNotConvertKeepsTheEarlierOnes();
    void cancelHalfwayKeepsWhatWasStored();
    void cancelWhileDownloading();
    void refusedBeforeAnyRequest_data();
    void refusedBeforeAnyRequest();
    void dialogOffersTheLastTenDays();
    void httpProxyWithUserAndPassword();
    void socks5Proxy_data();
    void socks5Proxy();
    void systemProxyIsNamed();
    void callbackStoresOnlyExchangeRates();
    void hostileAnswers_data();
    void hostileAnswers();
    void inputChecks_data();
    void inputChecks();
    void longRunIsCommittedInSteps();
    void progressOfALongRunIsReportedNowAndThen();
    void stepStoresNewDaysAndRewritesStoredOnes();
};

void CBRUpdateTest::initTestCase()
{
    // Days in the messages follow the user's short date format: the expected ones are Russian.
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    QVERIFY(m_config.isValid());
    // Points the per-user configuration folder into the temporary directory for this process,
    // before the store fixture is made.
    qputenv("XDG_CONFIG_HOME", m_config.filePath(QStringLiteral("config")).toUtf8());
    // Cleared because this variable replaces the stored bank address, as
    // headersComeFromTheSettings shows.
    qunsetenv("TESSARAN_CBR_ADDRESS");
    m_store = std::make_unique<StoreFixture>();
    // The countries and numeric currency codes the runs refer to: 643 for the rouble side, 840,
    // 392 and 156 as asked currencies.
    m_store->loadCountries({{QStringLiteral("Russia"), QStringLiteral("RUB"), 643},
                            {QStringLiteral("United States"), QStringLiteral("USD"), 840},
                            {QStringLiteral("Japan"), QStringLiteral("JPY"), 392},
                            {QStringLiteral("China"), QStringLiteral("CNY"), 156}});
    // Both servers listen once for the whole test case; tests read their ports rather than fixed
    // numbers.
    QVERIFY(m_bank.listen());
    QVERIFY(m_socks.listen());
}

void CBRUpdateTest::init()
{
    // Restores the shipped code map before every test, because several tests overwrite it. The old
    // file is removed first because QFile::copy will not overwrite an existing file.
    const QString shipped = qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + QStringLiteral("/ToISOFromCBR.ini");
    QFile::remove(CBRCodeMap::filePath());
    QVERIFY(QFile::copy(shipped, CBRCodeMap::filePath()));
    // Points the plug-in at the local server and deletes every option any test writes, so each
    // test starts from the defaults.
    RegistryKey key = settingsKey();
    key.writeString(QStringLiteral("CBRAddress"), m_bank.address());
    for (const char *name : {"CBRUserAgent", "CBRAccept", "CBRTimeout", "ProxyUse", "ProxyHost", "ProxyPort",
                             "ProxyType", "ProxyAuthorization", "ProxyUser", "ProxyPassword"})
        key.deleteValue(QLatin1String(name));
    // Empties the rate table so each test's row counts start from zero.
    dm().MyEmbCon->execute(QStringLiteral("DELETE FROM tblexchangerate"));

    // The factory lets BankRun build the plug-in around its front object itself.
    m_run = std::make_unique<BankRun>(dm(), [](std::shared_ptr<iUpdateFront> front) {
        return std::make_unique<TCBRUpdatePlug>(std::move(front));
    });
    m_bank.clearRequests();
    // The dollar's answer, of whichever currency was asked for.
    m_bank.setHandler([](const BankServer::Request &request) {
        // Writes the code that was asked for into the answer's Id, HTML-escaped. This makes the
        // records match the requested currency; a record with another Id is refused (see
        // hostileAnswers).
        const QString asked = parameters(request.target).value(QStringLiteral("VAL_NM_RQ"));
        QByteArray answer = BankServer::sample(QStringLiteral("dynamic_5.xml"));
        return BankServer::Response::ok(answer.replace("Id=\"R01235\"", "Id=\"" + asked.toHtmlEscaped().toUtf8() + '"'));
    });
}

void CBRUpdateTest::cleanup()
{
    // Releases the run so the next init builds a new one.
    m_run.reset();
}

void CBRUpdateTest::requestCarriesThePathAndHeaders()
{
    // A default run for 840 sends one GET. The query carries the days as day/month/year and the
    // code the shipped map gives, together with the default User-Agent and Accept headers.
    QVERIFY2(run(840), qPrintable(m_run->error));
    QCOMPARE(m_bank.requests().size(), 1);
    const BankServer::Request &request = m_bank.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, QByteArray("/scripts/XML_dynamic.asp?date_req1=01/09/2018&date_req2=10/09/2018&VAL_NM_RQ=R01235"));
    QCOMPARE(request.headers.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    QCOMPARE(request.headers.value("accept"), QByteArray("text/html, */*"));
}

void CBRUpdateTest::headersComeFromTheSettings()
{
    RegistryKey key = settingsKey();
    // Stored header settings replace the defaults on the next run.
    key.writeString(QStringLiteral("CBRUserAgent"), QStringLiteral("curl/7.77.0"));
    key.writeString(QStringLiteral("CBRAccept"), QStringLiteral("application/xml"));
    // A trailing separator of the address is not doubled.
    key.writeString(QStringLiteral("CBRAddress"), m_bank.address() + u'/');
    QVERIFY2(run(840), qPrintable(m_run->error));
    const BankServer::Request &request = m_bank.requests().first();
    QVERIFY(request.target.startsWith("/scripts/XML_dynamic.asp?"));
    QCOMPARE(request.headers.value("user-agent"), QByteArray("curl/7.77.0"));
    QCOMPARE(request.headers.value("accept"), QByteArray("application/xml"));

    // The environment replaces the stored address for the process.
    key.writeString(QStringLiteral("CBRAddress"), QStringLiteral("http://127.0.0.1:1"));
    qputenv("TESSARAN_CBR_ADDRESS", m_bank.address().toUtf8());
    const bool done = run(840);
    qunsetenv("TESSARAN_CBR_ADDRESS");
    QVERIFY2(done, qPrintable(m_run->error));
}

void CBRUpdateTest::mapEntries_data()
{
    // The map is matched by the numeric code exactly as written, so "036" does not match 36. The
    // section name matches in any letter case, and blanks and control characters around a code are
    // stripped. "000", an empty value or no section all mean the currency is unsupported.
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<int>("currency");
    QTest::addColumn<QString>("expectedCode"); // empty: unsupported, no request

    QTest::newRow("code without leading zeros") << QByteArray("[Currency]\r\n36=R01010\r\n") << 36 << "R01010";
    QTest::newRow("leading zeros do not match") << QByteArray("[Currency]\r\n036=R01010\r\n") << 36 << "";
    QTest::newRow("spaces and control characters stripped")
        << QByteArray("[Currency]\n840= \t R01235\x01 \n") << 840 << "R01235";
    QTest::newRow("000 is unsupported") << QByteArray("[currency]\n840=000\n") << 840 << "";
    QTest::newRow("empty value is unsupported") << QByteArray("[Currency]\n840=\n") << 840 << "";
    QTest::newRow("no section") << QByteArray("840=R01235\n") << 840 << "";
}

void CBRUpdateTest::mapEntries()
{
    QFETCH(QByteArray, map);
    QFETCH(int, currency);
    QFETCH(QString, expectedCode);
    writeMap(map);
    const bool done = run(currency);
    // An unsupported currency fails without an error text. The front is told the fixed message
    // once, no range of days is offered, and no request is sent.
    if (expectedCode.isEmpty()) {
        QVERIFY(!done);
        QVERIFY(m_run->error.isEmpty());
        QCOMPARE(m_run->front->told, QStringList{QStringLiteral("Данная валюта не подерживается")});
        QVERIFY(!m_run->front->offered);
        QVERIFY(m_bank.requests().isEmpty());
        return;
    }
    QVERIFY2(done, qPrintable(m_run->error));
    // Checked against the end of the raw target, so the code must be the last parameter.
    QVERIFY(QString::fromLatin1(m_bank.requests().first().target).endsWith(
        expectedCode.startsWith(u'&') ? expectedCode : QStringLiteral("&VAL_NM_RQ=") + expectedCode));
}

// The sample's nominal of 100 is stored as given. The per-unit rate divides by it: 614704 units ÷
// 100 = 6147.04, which gives 6147 units.
void CBRUpdateTest::nominal100IsStoredAsTheBankGivesIt()
{
    m_bank.serve(BankServer::Response::ok(BankServer::sample(QStringLiteral("dynamic_6.xml"))));
    QVERIFY2(run(392, QDate(2018, 9, 1), QDate(2018, 9, 4)), qPrintable(m_run->error));
    QVERIFY(m_bank.requests().first().target.endsWith("date_req1=01/09/2018&date_req2=04/09/2018&VAL_NM_RQ=R01820"));
    QCOMPARE(rates(), (QStringList{"2018-09-01|643|392|61.4704|100.0000|internet",
                                   "2018-09-04|643|392|61.0172|100.0000|internet"}));
    QCOMPARE(dm().GetExchangeRateByDate(QStringLiteral("RUB"), QStringLiteral("JPY"), QDate(2018, 9, 1).startOfDay()),
             QStringLiteral("C:") + Currency::fromUnits(6147).toFixed4Text());
}

// With no days in the answer, the only progress call is the ending (0, 0), and nothing is counted
// as stored.
void CBRUpdateTest::emptyRangeCompletesWithNothingStored()
{
    m_bank.serve(BankServer::Response::ok(BankServer::sample(QStringLiteral("dynamic_7_empty.xml"))));
    QVERIFY2(run(840), qPrintable(m_run->error));
    QCOMPARE(rates(), QStringList());
    QCOMPARE(m_run->progress, (Calls{{0, 0}}));
    QCOMPARE(m_run->plug->LastStored(), 0);
}

// Progress reports (index, count) after each value is handed over, then (0, 0) at the end.
void CBRUpdateTest::progressAfterEveryValueThenTheEnd()
{
    m_bank.serve(BankServer::Response::ok(threeRecords));
    QVERIFY2(run(156, QDate(2021, 8, 28), QDate(2021, 9, 2)), qPrintable(m_run->error));
    QCOMPARE(m_run->progress, (Calls{{0, 3}, {1, 3}, {2, 3}, {0, 0}}));
    QCOMPARE(rates(), (QStringList{"2021-08-28|643|156|11.4177|1.0000|internet", "2021-08-31|643|156|11.3780|1.0000|internet",
                                   "2021-09-01|643|156|11.3367|1.0000|internet"}));
    QCOMPARE(m_run->plug->LastStored(), 3);
}

void CBRUpdateTest::secondRunOverwritesTheSameRows()
{
    QVERIFY2(run(840), qPrintable(m_run->error));
    const QStringList first = ids();
    QCOMPARE(first.size(), 2);
    // Marks the stored rows 'manual' so the second run is seen to rewrite their source, not only
    // their values.
    dm().MyEmbCon->execute(QStringLiteral("UPDATE tblexchangerate SET Source='manual'"));
    QByteArray changed = BankServer::sample(QStringLiteral("dynamic_5.xml"));
    // Puts a '1' in front of each value, for example 67,7443 becomes 167,7443. This is why every
    // rewritten row contains "|643|840|1".
    changed.replace("<Value>", "<Value>1");
    m_bank.serve(BankServer::Response::ok(changed));
    QVERIFY2(run(840), qPrintable(m_run->error));
    // The same identifiers mean the second run updated the existing rows instead of adding new
    // ones.
    QCOMPARE(ids(), first);
    const QStringList stored = rates();
    QCOMPARE(stored.size(), 2);
    for (const QString &rate : stored) {
        QVERIFY2(rate.contains(QStringLiteral("|643|840|1")), qPrintable(rate));
        QVERIFY(rate.endsWith(QStringLiteral("|internet")));
    }
}

void CBRUpdateTest::redirectIsFollowed()
{
    // Sends every request under /scripts/ to the same target under /moved, and answers anything
    // else with the dollar sample.
    m_bank.setHandler([](const BankServer::Request &request) {
        if (request.target.startsWith("/scripts/"))
            return BankServer::Response::redirect("/moved" + request.target);
        return BankServer::Response::ok(BankServer::sample(QStringLiteral("dynamic_5.xml")));
    });
    QVERIFY2(run(840), qPrintable(m_run->error));
    // (Qt may send a request twice when it reuses a connection; every one is the same GET.)
    QVERIFY(m_bank.requests().last().target.startsWith("/moved/scripts/XML_dynamic.asp?date_req1=01/09/2018"));
    QCOMPARE(rates().size(), 2);
}

void CBRUpdateTest::failedAnswersStoreNothing_data()
{
    QTest::addColumn<BankServer::Response>("response");
    // Each failure must leave the table empty and still end the progress with (0, 0). The message
    // names the cause and quotes a short readable part of the body.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("HTML page of a traffic filter")
        << BankServer::Response::ok("<!DOCTYPE html><html><head><title>DDoS-Guard</title></head><body><h1>Checking your "
                                    "browser before accessing www.cbr.ru</h1></body></html>",
                                    "text/html")
        << QStringList{"not a list of rates", "Checking your browser before accessing www.cbr.ru"};
    QTest::newRow("error answer")
        << BankServer::Response::ok("<?xml version=\"1.0\" encoding=\"utf-8\" ?><ValCurs>Error in parameters</ValCurs>",
                                    "text/xml; charset=utf-8")
        << QStringList{"The bank refused the request: Error in parameters"};
    QTest::newRow("HTTP 500")
        << BankServer::Response::answer(500, "Internal Server Error", "<html><body>Runtime Error</body></html>")
        << QStringList{"HTTP 500 Internal Server Error", "\"Runtime Error\""};
    QTest::newRow("HTTP 403") << BankServer::Response::answer(403, "Forbidden", "Access denied")
                              << QStringList{"HTTP 403 Forbidden", "\"Access denied\""};
    // Redirects to the path that produced it, so following it never reaches an answer.
    QTest::newRow("redirect loop") << BankServer::Response::redirect("/scripts/XML_dynamic.asp")
                                   << QStringList{"redirects in a loop"};
}

void CBRUpdateTest::failedAnswersStoreNothing()
{
    QFETCH(BankServer::Response, response);
    QFETCH(QStringList, expected);
    m_bank.serve(response);
    QVERIFY(!run(840));
    for (const QString &part : expected)
        QVERIFY2(m_run->error.contains(part), qPrintable(m_run->error));
    QCOMPARE(rates(), QStringList());
    // The run ends as every run does: the progress bar goes away.
    QCOMPARE(m_run->progress, (Calls{{0, 0}}));
}

void CBRUpdateTest::silentServerHitsTheTimeOut()
{
    // A timeout of 1; the message shows it in seconds. The silent response never answers, so the
    // run ends by the timeout.
    settingsKey().writeInteger(QStringLiteral("CBRTimeout"), 1);
    m_bank.serve(BankServer::Response::silent());
    QVERIFY(!run(840));
    QVERIFY2(m_run->error.contains(QStringLiteral("did not answer within 1 s")), qPrintable(m_run->error));
    QCOMPARE(rates(), QStringList());
}

void CBRUpdateTest::recordThatDoesNotConvertKeepsTheEarlierOnes()
{
    QByteArray answer = threeRecords;
    // Only the third record uses a decimal point. The first two are stored before the run stops on
    // it, and the message counts them.
    answer.replace("<Value>11,3367</Value>", "<Value>11.3367</Value>");
    m_bank.serve(BankServer::Response::ok(answer));
    QVERIFY(!run(156, QDate(2021, 8, 28), QDate(2021, 9, 2)));
    QVERIFY2(m_run->error.contains(QStringLiteral("record of 01.09.2021 does not convert: Value \"11.3367\"")), qPrintable(m_run->error));
    QVERIFY2(m_run->error.contains(QStringLiteral("2 rates were stored")), qPrintable(m_run->error));
    QCOMPARE(rates().size(), 2);
    QCOMPARE(m_run->progress, (Calls{{0, 3}, {1, 3}, {0, 0}}));
}

void CBRUpdateTest::cancelHalfwayKeepsWhatWasStored()
{
    m_bank.serve(BankServer::Response::ok(threeRecords));
    // Cancels from within the first value's progress report. The run stops there: one of three
    // rates is stored and no further progress is reported, apart from the end.
    const auto cancel = connect(m_run->host.get(), &TDefaultOutIntf::progressChanged, m_run->host.get(), [this](int value, int count) {
        if (value == 0 && count == 3)
            m_run->host->Cancel();
    });
    QVERIFY(!run(156, QDate(2021, 8, 28), QDate(2021, 9, 2)));
    // Disconnected so the second run below is not cancelled again.
    disconnect(cancel);
    QVERIFY2(m_run->error.contains(QStringLiteral("cancelled after 1 of 3 rates; 1 rate was stored")), qPrintable(m_run->error));
    QCOMPARE(rates().size(), 1);
    QCOMPARE(m_run->progress, (Calls{{0, 3}, {0, 0}}));
    // The cancel request is cleared when the run ends, which is what lets the next run complete.
    QVERIFY(!m_run->host->Cancelled());

    // The next run is not cancelled by the last one's request.
    QVERIFY2(run(156, QDate(2021, 8, 28), QDate(2021, 9, 2)), qPrintable(m_run->error));
    QCOMPARE(rates().size(), 3);
}

void CBRUpdateTest::cancelWhileDownloading()
{
    bool busyShown = false;
    // The fetching signal shows that the busy state was signalled while the request was
    // outstanding.
    connect(m_run->host.get(), &TDefaultOutIntf::fetching, this, [&busyShown] { busyShown = true; });
    m_bank.serve(BankServer::Response::silent());
    // Cancels as soon as the server receives the request, which it holds unanswered, so the cancel
    // lands during the download.
    const auto cancel = connect(&m_bank, &BankServer::requestReceived, m_run->host.get(), &TDefaultOutIntf::Cancel);
    QVERIFY(!run(840));
    disconnect(cancel);
    QVERIFY(busyShown);
    QVERIFY2(m_run->error.contains(QStringLiteral("cancelled")), qPrintable(m_run->error));
    QCOMPARE(rates(), QStringList());
    QCOMPARE(m_run->progress, (Calls{{0, 0}}));
}

void CBRUpdateTest::refusedBeforeAnyRequest_data()
{
    // Checks made before any request: the order of the days, a first currency other than the
    // rouble, and an unknown currency. Each is told to the front once, with no error text and no
    // progress at all, not even the ending (0, 0).
    QTest::addColumn<int>("fromCurrency");
    QTest::addColumn<int>("toCurrency");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("told");

    QTest::newRow("first day after the last") << 643 << 840 << QDate(2010, 3, 10) << QDate(2010, 3, 1)
                                              << "The first day (10.03.2010) is after the last day (01.03.2010)";
    QTest::newRow("country without the rouble") << 840 << 392 << QDate(2010, 3, 1) << QDate(2010, 3, 10)
                                                << "prices in Russian roubles (643). Russia has the currency 840";
    QTest::newRow("currency the bank does not publish") << 643 << 999 << QDate(2010, 3, 1) << QDate(2010, 3, 10)
                                                        << "Данная валюта не подерживается";
}

void CBRUpdateTest::refusedBeforeAnyRequest()
{
    QFETCH(int, fromCurrency);
    QFETCH(int, toCurrency);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, told);
    QVERIFY(!run(toCurrency, first, last, fromCurrency));
    QVERIFY2(m_run->error.isEmpty(), qPrintable(m_run->error));
    QCOMPARE(m_run->front->told.size(), 1);
    QVERIFY2(m_run->front->told.first().contains(told), qPrintable(m_run->front->told.first()));
    QVERIFY(m_bank.requests().isEmpty());
    QCOMPARE(m_run->progress, Calls());
}

void CBRUpdateTest::dialogOffersTheLastTenDays()
{
    // With the front's prepared answer cleared, Execute offers a range of days and then returns
    // false. The offered range runs from ten days before today to today, and nothing is requested.
    m_run->front->answer.reset();
    CostomOptinsAndParam options;
    options.CurrencyDeciminal = 643;
    options.ToCurrencyDeciminal = 840;
    m_run->plug->SetCustomOptoins(options);
    QVERIFY(!m_run->plug->Execute());
    QVERIFY(m_run->front->offered);
    QCOMPARE(m_run->front->offered->last, QDate::currentDate());
    QCOMPARE(m_run->front->offered->first, QDate::currentDate().addDays(-10));
    QVERIFY(m_bank.requests().isEmpty());
    QCOMPARE(m_run->progress, Calls());
}

void CBRUpdateTest::httpProxyWithUserAndPassword()
{
    // The server plays the proxy: it asks for credentials, then answers for the bank.
    m_bank.setHandler([](const BankServer::Request &request) {
        // Answers 407 with a Basic challenge until the Proxy-Authorization header carries the
        // base64 of the expected user and password.
        if (request.headers.value("proxy-authorization") != "Basic " + QByteArray("clerk:s3cret").toBase64()) {
            BankServer::Response challenge = BankServer::Response::answer(407, "Proxy Authentication Required");
            challenge.headers << qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"proxy\""));
            return challenge;
        }
        return BankServer::Response::ok(BankServer::sample(QStringLiteral("dynamic_5.xml")));
    });
    // A name under .invalid never resolves, so a success shows that the request went through the
    // proxy. That is also why the target is a full address rather than a path.
    settingsKey().writeString(QStringLiteral("CBRAddress"), QStringLiteral("http://bank.invalid"));
    InetConnetOpt proxy;
    proxy.UseProxy = true;
    proxy.TypeSocks = QStringLiteral("HTTP");
    proxy.Host = QStringLiteral("127.0.0.1");
    proxy.port = m_bank.port();
    proxy.UseAuthorization = true;
    proxy.User = QStringLiteral("clerk");
    proxy.Password = QStringLiteral("s3cret");
    m_run->plug->SetConnectOptoins(proxy);
    QVERIFY2(run(840), qPrintable(m_run->error));
    QVERIFY(m_bank.requests().last().target.startsWith("http://bank.invalid/scripts/XML_dynamic.asp?date_req1=01/09/2018"));
    QCOMPARE(rates().size(), 2);

    // A refused login is the proxy's answer, not the bank's.
    proxy.Password = QStringLiteral("wrong");
    m_run->plug->SetConnectOptoins(proxy);
    // Clears the rows stored by the first run, so the empty-table check below applies to this run
    // alone.
    dm().MyEmbCon->execute(QStringLiteral("DELETE FROM tblexchangerate"));
    QVERIFY(!run(840));
    QVERIFY2(m_run->error.contains(QStringLiteral("through the HTTP proxy 127.0.0.1:%1: ").arg(m_bank.port())), qPrintable(m_run->error));
    QVERIFY2(m_run->error.contains(QStringLiteral("The proxy did not accept the user \"clerk\" and its password.")),
             qPrintable(m_run->error));
    QVERIFY2(!m_run->error.contains(QStringLiteral("The bank answered")), qPrintable(m_run->error));
    QCOMPARE(rates(), QStringList());

    // Only HTTP and SOCKS5 are exercised. A SOCKS4 type is refused by name before any connection.
    proxy.TypeSocks = QStringLiteral("SOCKS4");
    m_run->plug->SetConnectOptoins(proxy);
    QVERIFY(!run(840));
    QVERIFY2(m_run->error.contains(QStringLiteral("\"SOCKS4\" is not supported")), qPrintable(m_run->error));
}

void CBRUpdateTest::socks5Proxy_data()
{
    QTest::addColumn<QString>("bankHost");    // of the bank's address: the proxy is asked for it as it is
    QTest::addColumn<bool>("loginRequired");  // the proxy wants the user "clerk" with the password "s3cret"
    QTest::addColumn<QString>("password");    // stored for "clerk"; empty: no authorization stored
    QTest::addColumn<Down>("down");
    QTest::addColumn<QStringList>("failure"); // parts of the run's message; empty: the rates are stored

    QTest::newRow("user and password, IPv4 address") << "127.0.0.1" << true << "s3cret" << Down::Nothing << QStringList();
    QTest::newRow("user and password, host name") << "localhost" << true << "s3cret" << Down::Nothing << QStringList();
    QTest::newRow("no authentication") << "127.0.0.1" << false << "" << Down::Nothing << QStringList();
    QTest::newRow("wrong password") << "127.0.0.1" << true << "wrong" << Down::Nothing
                                    << QStringList{"The proxy did not accept the user \"clerk\" and its password."};
    QTest::newRow("no password stored") << "127.0.0.1" << true << "" << Down::Nothing
                                        << QStringList{"The proxy asks for a user and password, and none is set."};
    QTest::newRow("proxy not listening") << "127.0.0.1" << false << "" << Down::Proxy
                                         << QStringList{"Connection to proxy refused"};
    QTest::newRow("bank not listening behind the proxy") << "127.0.0.1" << true << "s3cret" << Down::Bank
                                                         << QStringList{"refused"};
    QTest::newRow("bank silent behind the proxy") << "127.0.0.1" << true << "s3cret" << Down::BankSilent
                                                  << QStringList{"The bank did not answer within 1 s"};
}

void CBRUpdateTest::socks5Proxy()
{
    QFETCH(QString, bankHost);
    QFETCH(bool, loginRequired);
    QFETCH(QString, password);
    QFETCH(Down, down);
    QFETCH(QStringList, failure);

    // Whichever side is meant to be down is given a port where nothing listens.
    const quint16 proxyPort = down == Down::Proxy ? closedPort() : m_socks.port();
    const quint16 bankPort = down == Down::Bank ? closedPort() : m_bank.port();
    // The bank holds every request and the timeout is 1, so the run ends by the timeout behind an
    // otherwise working proxy.
    if (down == Down::BankSilent) {
        m_bank.serve(BankServer::Response::silent());
        settingsKey().writeInteger(QStringLiteral("CBRTimeout"), 1);
    }
    // An empty Login means the proxy asks for no credentials.
    m_socks.requireLogin(loginRequired ? Socks5Proxy::Login{"clerk", "s3cret"} : Socks5Proxy::Login());
    m_socks.clearRecords();
    // The stored options, as the window and the unattended update hand them over.
    RegistryKey key = settingsKey();
    key.writeString(QStringLiteral("CBRAddress"), QStringLiteral("http://%1:%2").arg(bankHost).arg(bankPort));
    key.writeInteger(QStringLiteral("ProxyUse"), 1);
    key.writeString(QStringLiteral("ProxyHost"), QStringLiteral("127.0.0.1"));
    key.writeInteger(QStringLiteral("ProxyPort"), proxyPort);
    key.writeString(QStringLiteral("ProxyType"), QStringLiteral("SOCKS5"));
    key.writeInteger(QStringLiteral("ProxyAuthorization"), password.isEmpty() ? 0 : 1);
    key.writeString(QStringLiteral("ProxyUser"), QStringLiteral("clerk"));
    key.writeString(QStringLiteral("ProxyPassword"), password);
    // Reads back the options just written, as the window and the unattended update do, and hands
    // them to the plug-in.
    const std::optional<InetConnetOpt> stored = StoredConnectOptions();
    QVERIFY(stored);
    m_run->plug->SetConnectOptoins(*stored);

    const bool done = run(840);

    // The credentials the proxy should have received: the stored user with the stored password, or
    // none when no password is stored.
    const Socks5Proxy::Login login = password.isEmpty() ? Socks5Proxy::Login() : Socks5Proxy::Login{"clerk", password.toUtf8()};
    // The proxy lets the run through only when it is listening and either needs no login or
    // receives the right password.
    const bool admitted = down != Down::Proxy && (!loginRequired || password == QLatin1String("s3cret"));
    // Qt tries a connection the bank refused once more; every other run connects once.
    const int attempts = down == Down::Bank ? int(m_socks.connects().size()) : 1;
    QVERIFY(attempts >= 1);
    // A login is offered once per connection attempt whenever a password is stored and the proxy
    // is reachable, even when the password is wrong.
    QCOMPARE(m_socks.logins().size(), password.isEmpty() || down == Down::Proxy ? 0 : attempts);
    for (const Socks5Proxy::Login &offered : m_socks.logins()) {
        QCOMPARE(offered.user, login.user);
        QCOMPARE(offered.password, login.password);
    }
    QCOMPARE(m_socks.connects().size(), admitted ? attempts : 0);
    // Each connect request names the bank host exactly as in the address, so a host name is passed
    // to the proxy unresolved, with the bank's port and the login used.
    for (const Socks5Proxy::Connect &request : m_socks.connects()) {
        QCOMPARE(request.host, bankHost.toLatin1());
        QCOMPARE(request.port, bankPort);
        QCOMPARE(request.login.user, login.user);
        QCOMPARE(request.login.password, login.password);
    }
    if (failure.isEmpty()) {
        QVERIFY2(done, qPrintable(m_run->error));
        QCOMPARE(m_bank.requests().size(), 1);
        QCOMPARE(rates().size(), 2);
        return;
    }
    QVERIFY(!done);
    // Every failure through this proxy also names its address and port.
    failure << QStringLiteral("through the SOCKS5 proxy 127.0.0.1:%1").arg(proxyPort);
    for (const QString &part : failure)
        QVERIFY2(m_run->error.contains(part), qPrintable(m_run->error));
    QCOMPARE(rates(), QStringList());
    QCOMPARE(m_run->progress, (Calls{{0, 0}}));
}

void CBRUpdateTest::systemProxyIsNamed()
{
    // Without stored options the machine's configuration chooses the proxy.
    m_run->remakePlug();
    const quint16 proxyPort = closedPort();
    // Both spellings are cleared, so no exclusion keeps the local address away from the proxy.
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxyPort).toUtf8());
    const bool done = run(840);
    // Unset before the checks, so a failing check does not leave the proxy set for later tests.
    qunsetenv("http_proxy");
    QVERIFY(!done);
    QVERIFY2(m_run->error.contains(QStringLiteral(", through the HTTP proxy 127.0.0.1:%1: ").arg(proxyPort)), qPrintable(m_run->error));
    QVERIFY(m_bank.requests().isEmpty());
}

void CBRUpdateTest::callbackStoresOnlyExchangeRates()
{
    AddValueRec value;
    value.typedata = 2;
    value.Country = QStringLiteral("Russia");
    value.Value1 = Currency::fromUnits(10000);
    value.Value2 = Currency::fromUnits(10000);
    value.par1 = 643;
    value.par2 = 840;
    value.Date = QDate(2010, 3, 1);
    value.Description = QStringLiteral("Описание");
    // A value of this typedata leaves the rate table empty. GetValue returns the value unchanged,
    // and this key's text comes back as "Untranslated".
    m_run->host->AddValue(value);
    m_run->host->Progress(0, 0);
    QCOMPARE(rates(), QStringList());
    QCOMPARE(m_run->host->GetValue(value), value);
    QCOMPARE(m_run->host->GetLocValueEx(QStringLiteral("String.Refresh")), QStringLiteral("Untranslated"));
}

void CBRUpdateTest::hostileAnswers_data()
{
    QTest::addColumn<BankServer::Response>("response");
    QTest::addColumn<QString>("failure"); // a part of the run's message; empty: the run succeeds
    QTest::addColumn<QStringList>("kept"); // the days of the rows kept

    // Bodies are limited to 8 MB, counted after decompression as the bomb rows show. A refused
    // record keeps the days stored before it, here only the first day.
    const QString limit = QStringLiteral("exceeded the limit of 8 MB");
    const QString refused = QStringLiteral("record of 04.09.2018 was refused: ");
    const QStringList first{QStringLiteral("2018-09-01")};
    QTest::newRow("endless body") << BankServer::Response::stream(-1) << limit << QStringList();
    QTest::newRow("50 MB body") << BankServer::Response::stream(50 * 1024 * 1024) << limit << QStringList();
    QTest::newRow("gzip bomb") << BankServer::Response::compressed("gzip", 64 * 1024 * 1024) << limit << QStringList();
    QTest::newRow("deflate bomb") << BankServer::Response::compressed("deflate", 64 * 1024 * 1024) << limit << QStringList();
    QTest::newRow("corrupt gzip") << BankServer::Response::compressed("gzip", 1000, true)
                                  << QStringLiteral("could not be decoded") << QStringList();
    QTest::newRow("negative value") << secondRecord("67,7443", "-30,5") << refused + "Value \"-30,5\" is not above 0"
                                    << first;
    QTest::newRow("zero value") << secondRecord("67,7443", "0") << refused + "Value \"0\" is not above 0" << first;
    QTest::newRow("value rounding to 0") << secondRecord("67,7443", "1E-999") << refused + "Value \"1E-999\" is not above 0"
                                         << first;
    // 922337203685477.5807 × 10000 is 9223372036854775807, the largest qint64, and the value is
    // refused as not below the limit.
    QTest::newRow("value beyond the range") << secondRecord("67,7443", "922337203685477,5807")
                                            << refused + "Value \"922337203685477,5807\" is not above 0 and below" << first;
    QTest::newRow("nominal 1E14") << secondRecord("<Nominal>1</Nominal>", "<Nominal>1E14</Nominal>")
                                  << refused + "Nominal \"1E14\" is not above 0 and below" << first;
    // 67.7443 is 677443 units. Divided by a nominal of 1000000000, one unit's rate is about 0.0007
    // of a unit, which rounds to 0 and is refused.
    QTest::newRow("rate of one unit rounding to 0") << secondRecord("<Nominal>1</Nominal>", "<Nominal>1000000000</Nominal>")
                                                    << refused + "Value \"67,7443\" for a nominal of \"1000000000\" gives a rate of one unit that rounds to 0"
                                                    << first;
    QTest::newRow("another currency's Id") << secondRecord("R01235", "R01239")
                                           << refused + "it is not of the currency asked for, R01235 (the record's Id: \"R01239\")"
                                           << first;
    QTest::newRow("day outside the range") << secondRecord("04.09.2018", "31.12.9999")
                                           << "record of 31.12.9999 was refused: the day lies outside the days asked for"
                                           << first;
    QTest::newRow("day before the range") << secondRecord("04.09.2018", "01.01.1900")
                                          << "record of 01.01.1900 was refused: the day lies outside" << first;
    // The second record repeats the first record's day, so the run succeeds with one row for that
    // day. LastStored reports 1.
    QTest::newRow("day given twice") << secondRecord("04.09.2018", "01.09.2018") << QString() << first;
    // The value text is about 5 MB. The message quotes only its start, so it stays under the
    // length checked below.
    QTest::newRow("value text of 5 MB") << secondRecord("67,7443", QByteArray(5 * 1024 * 1024, '7') + ".1")
                                        << "record of 04.09.2018 does not convert: Value \"777" << first;
    QTest::newRow("refusal of 4 MB") << BankServer::Response::ok("<ValCurs>" + QByteArray(4 * 1024 * 1024, 'x') + "</ValCurs>")
                                     << QStringLiteral("The bank refused the request: xxx") << QStringList();
    // Redirects to schemes other than the web are refused, and the target is named in the message.
    for (const char *target : {"file:///etc/passwd", "ftp://127.0.0.1/rates.xml", "data:text/xml,<ValCurs/>"})
        QTest::addRow("redirect to %s", target) << BankServer::Response::redirect(target)
                                                << QStringLiteral("redirects to \"%1\", which was refused").arg(QLatin1String(target))
                                                << QStringList();
}

void CBRUpdateTest::hostileAnswers()
{
    QFETCH(BankServer::Response, response);
    QFETCH(QString, failure);
    QFETCH(QStringList, kept);
    m_bank.serve(response);
    const bool done = run(840);
    QStringList days;
    for (const QString &rate : rates())
        days << rate.section(u'|', 0, 0);
    QCOMPARE(days, kept);
    // Whatever the answer, the last progress call is the ending (0, 0).
    QCOMPARE(m_run->progress.last(), qMakePair(0, 0));
    if (failure.isEmpty()) {
        QVERIFY2(done, qPrintable(m_run->error));
        QCOMPARE(m_run->plug->LastStored(), int(kept.size()));
        return;
    }
    QVERIFY(!done);
    QVERIFY2(m_run->error.contains(failure), qPrintable(m_run->error.left(2000)));
    // Quoted input is cut: the message stays readable whatever came.
    QVERIFY2(m_run->error.size() < 1000, qPrintable(m_run->error.left(2000)));
}

void CBRUpdateTest::inputChecks_data()
{
    QTest::addColumn<QByteArray>("map");        // ToISOFromCBR.ini; empty: the shipped one
    QTest::addColumn<QVariantHash>("settings"); // values of the settings key
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QString>("failure");       // a part of the message; empty: the run succeeds
    QTest::addColumn<QString>("code");          // the bank code the server received

    const QDate first(2018, 9, 1);
    const QVariantHash none;
    const QString dollar = QStringLiteral("R01235");
    // Every failing row must be caught before any request is sent and before anything is stored,
    // as inputChecks checks.
    QTest::newRow("negative year") << QByteArray() << none << QDate(-2010, 1, 1)
                                   << "The day -2010-01-01 is not a day of the years 1 to 9999" << QString();
    // From year 1 to the last day is far more than 36525 days, the limit of one run.
    QTest::newRow("days from year 1") << QByteArray() << none << QDate(1, 1, 1)
                                      << "one run asks for at most 36525 (100 years)" << QString();
    QTest::newRow("empty bank code") << QByteArray("[Currency]\n840=\n") << none << first
                                     << "Данная валюта не подерживается" << QString();
    // The code holds '&', '+', '#', a space and '%'. It must reach the server as one VAL_NM_RQ
    // value, so a query of exactly three parameters shows nothing was split off.
    const QString odd = QStringLiteral("R01235&date_req1=01/01/1900+x#y z%20%");
    QTest::newRow("code needing percent-encoding") << ("[Currency]\n840=" + odd.toUtf8() + '\n') << none << first << QString()
                                                   << odd;
    // "curl" is four characters, so the carriage return (code 13) is the fifth; positions in the
    // message count from 1.
    QTest::newRow("CR LF in the user agent")
        << QByteArray() << QVariantHash{{"CBRUserAgent", QStringLiteral("curl\r\nX-Injected: yes")}} << first
        << "The setting CBRUserAgent holds a control character (code 13 at position 5)" << QString();
    // The proxy settings shared by the rows below; each row then sets its own port or host.
    const QVariantHash proxy{{"ProxyUse", 1}, {"ProxyHost", QStringLiteral("127.0.0.1")}, {"ProxyType", QStringLiteral("HTTP")}};
    QVariantHash portHigh = proxy;
    portHigh.insert("ProxyPort", 70000);
    QTest::newRow("proxy port 70000") << QByteArray() << portHigh << first
                                      << "The proxy port 70000 is out of range (1 to 65535)" << QString();
    QVariantHash portZero = proxy;
    portZero.insert("ProxyPort", 0);
    QTest::newRow("proxy port 0") << QByteArray() << portZero << first << "The proxy port 0 is out of range" << QString();
    QVariantHash noHost = proxy;
    noHost.insert("ProxyPort", 3128);
    noHost.insert("ProxyHost", QStringLiteral(" "));
    QTest::newRow("empty proxy host") << QByteArray() << noHost << first << "The proxy host is empty" << QString();
    QTest::newRow("address port 99999") << QByteArray() << QVariantHash{{"CBRAddress", QStringLiteral("http://127.0.0.1:99999")}}
                                        << first << "The port 99999 of the bank's address \"http://127.0.0.1:99999\" is out of range"
                                        << QString();
    const QString map = QStringLiteral("[Currency]\r\n840=R01235\r\n");
    // A UTF-16 little-endian map with its byte-order mark, written from the QString's UTF-16 data;
    // it is refused as an encoding the map reader does not take.
    QTest::newRow("UTF-16 map") << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(map.utf16()), map.size() * 2)
                                << none << first << "ToISOFromCBR.ini\" is not in a supported encoding" << QString();
    QTest::newRow("plain request") << QByteArray() << none << first << QString() << dollar;
}

void CBRUpdateTest::inputChecks()
{
    QFETCH(QByteArray, map);
    QFETCH(QVariantHash, settings);
    QFETCH(QDate, first);
    QFETCH(QString, failure);
    QFETCH(QString, code);
    if (!map.isEmpty())
        writeMap(map);
    RegistryKey key = settingsKey();
    // Integers are written as integer values and all others as strings, matching the types the
    // plug-in reads.
    for (auto value = settings.cbegin(); value != settings.cend(); ++value) {
        if (value->typeId() == QMetaType::Int)
            key.writeInteger(value.key(), value->toInt());
        else
            key.writeString(value.key(), value->toString());
    }
    // Proxy settings take effect only when handed to the plug-in, as the stored options are in
    // socks5Proxy.
    if (settings.contains(QStringLiteral("ProxyUse")))
        m_run->plug->SetConnectOptoins(*StoredConnectOptions());
    const bool done = run(840, first, QDate(2018, 9, 10));
    if (!failure.isEmpty()) {
        QVERIFY(!done);
        // A failure may be reported as an error or told to the front, so both are searched.
        const QString said = m_run->error + m_run->front->told.join(u'\n');
        QVERIFY2(said.contains(failure), qPrintable(said));
        QVERIFY(m_bank.requests().isEmpty());
        QCOMPARE(rates(), QStringList());
        return;
    }
    QVERIFY2(done, qPrintable(m_run->error));
    QCOMPARE(m_bank.requests().size(), 1);
    const QHash<QString, QString> query = parameters(m_bank.requests().first().target);
    QCOMPARE(query.size(), 3);
    QCOMPARE(query.value(QStringLiteral("VAL_NM_RQ")), code);
    QCOMPARE(query.value(QStringLiteral("date_req1")), QStringLiteral("01/09/2018"));
    QCOMPARE(rates().size(), 2);
}

void CBRUpdateTest::longRunIsCommittedInSteps()
{
    // Serves an answer with 2500 days of the dollar.
    m_bank.serve(BankServer::Response::ok(BankServer::dollarDays(2500)));
    // What the store holds while the run goes on, seen as another caller sees it.
    QList<QPair<int, int>> seen; // (values handed over, rows stored) with no transaction open
    // After every 500th value handed over, a separate query on the store's connection checks
    // whether a transaction is open and counts the dollar rows stored. An open transaction is
    // recorded as -1, which fails the bounds check below.
    const auto look = connect(m_run->host.get(), &TDefaultOutIntf::progressChanged, this, [&](int value, int count) {
        if (count == 0 || (value + 1) % 500 != 0)
            return;
        Query open(dm().MyEmbCon, QStringLiteral("SELECT @@in_transaction AS t, (SELECT COUNT(*) FROM tblexchangerate "
                                                 "WHERE ToCurrency=840) AS n"));
        open.Open();
        if (open.FieldByName(QStringLiteral("t")).AsInteger() != 0)
            seen << qMakePair(value + 1, -1);
        else
            seen << qMakePair(value + 1, open.FieldByName(QStringLiteral("n")).AsInteger());
        // The window's own edit made meanwhile is committed on its own.
        if (value + 1 == 1500)
            dm().ExchangeRateAdd(643, 392, Currency::fromUnits(6147), Currency::fromUnits(1000000), QDate(2018, 9, 3),
                                 QStringLiteral("manual"));
    });
    QVERIFY2(run(840, QDate(2000, 1, 1), QDate(2010, 12, 31)), qPrintable(m_run->error));
    disconnect(look);
    // Every look found no transaction open, at most one step not yet stored, and steps
    // stored before the run's end.
    QCOMPARE(seen.size(), 5);
    for (const auto &[handed, stored] : seen) {
        QVERIFY2(stored >= 0 && stored <= handed && handed - stored <= TDefaultOutIntf::StepValues,
                 qPrintable(QStringLiteral("%1 handed over, %2 stored").arg(handed).arg(stored)));
    }
    // The look at 2000 values must already find at least 1000 rows stored.
    QVERIFY(seen.at(3).second >= 1000);
    // The manual row is 6147 units per 1000000 units of nominal (100), which gives 61.47 units per
    // one and is read back as 61.
    QCOMPARE(dm().GetExchangeRateByDate(QStringLiteral("RUB"), QStringLiteral("JPY"), QDate(2018, 9, 3).startOfDay()),
             QStringLiteral("C:") + Currency::fromUnits(61).toFixed4Text());
    QCOMPARE(m_run->plug->LastStored(), 2500);
    // 2500 dollar rows plus the one manual yen row.
    QCOMPARE(rates().size(), 2501);
}

void CBRUpdateTest::progressOfALongRunIsReportedNowAndThen()
{
    // Sets the reporting interval, so reports are spaced in time rather than sent for every value.
    m_run->host->setProgressInterval(TDefaultOutIntf::ProgressIntervalMs);
    m_bank.serve(BankServer::Response::ok(BankServer::dollarDays(2500)));
    QVERIFY2(run(840, QDate(2000, 1, 1), QDate(2010, 12, 31)), qPrintable(m_run->error));
    // Far fewer reports than values, in order, the first value and the end always.
    QVERIFY2(m_run->progress.size() < 2500, qPrintable(QString::number(m_run->progress.size())));
    QCOMPARE(m_run->progress.first(), qMakePair(0, 2500));
    QCOMPARE(m_run->progress.last(), qMakePair(0, 0));
    // Every report between the first and the last must advance the index and keep the count at
    // 2500.
    for (qsizetype i = 1; i + 1 < m_run->progress.size(); ++i)
        QVERIFY(m_run->progress.at(i).first > m_run->progress.at(i - 1).first && m_run->progress.at(i).second == 2500);
    QCOMPARE(rates().size(), 2500);
}

void CBRUpdateTest::stepStoresNewDaysAndRewritesStoredOnes()
{
    const QDate first(2018, 9, 3);
    // A manual row on the first day, whose identifier must survive the batch below.
    dm().ExchangeRateAdd(643, 840, Currency::fromUnits(600000), Currency::fromUnits(10000), first, QStringLiteral("manual"));
    const QString storedId = dm().ExchangeRateAvailable(840, 643, first);
    const QList<Tdm::ExchangeRateValue> step{
        {643, 840, Currency::fromUnits(670000), Currency::fromUnits(10000), first},
        {643, 840, Currency::fromUnits(680000), Currency::fromUnits(10000), first.addDays(1)},
        {643, 978, Currency::fromUnits(790000), Currency::fromUnits(10000), first},
        // A day given twice in a step keeps its last value.
        {643, 840, Currency::fromUnits(690000), Currency::fromUnits(10000), first.addDays(1)},
    };
    // Stores the whole batch under one source. A day that is already stored is rewritten in place,
    // with the new values, the batch's source and an edit mark. New days get new rows. A repeated
    // day keeps its last value: 690000 units, shown as 69.0000.
    dm().ExchangeRatesStore(step, QStringLiteral("internet"));

    Query rows(dm().MyEmbCon, QStringLiteral("SELECT id, ToCurrency, DayDate, FromNumberUnits, ToNumberUnits, Source, "
                                             "DateEdit IS NOT NULL AS edited FROM tblexchangerate "
                                             "ORDER BY ToCurrency, DayDate"));
    rows.Open();
    QStringList seen;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        seen << QStringLiteral("%1 %2 %3/%4 %5 %6")
                    .arg(rows.FieldByName(QStringLiteral("ToCurrency")).AsString(),
                         rows.FieldByName(QStringLiteral("DayDate")).AsDate().toString(Qt::ISODate),
                         rows.FieldByName(QStringLiteral("FromNumberUnits")).AsCurrency().toSqlText(),
                         rows.FieldByName(QStringLiteral("ToNumberUnits")).AsCurrency().toSqlText(),
                         rows.FieldByName(QStringLiteral("Source")).AsString(),
                         rows.FieldByName(QStringLiteral("edited")).AsString());
    }
    QCOMPARE(seen, (QStringList{"840 2018-09-03 67.0000/1.0000 internet 1", "840 2018-09-04 69.0000/1.0000 internet 1",
                                "978 2018-09-03 79.0000/1.0000 internet 1"}));
    // The stored day keeps its row; new days get new identifiers.
    QCOMPARE(dm().ExchangeRateAvailable(840, 643, first), storedId);
    const QString newId = dm().ExchangeRateAvailable(840, 643, first.addDays(1));
    // The new day's identifier differs from the stored one and from the other currency's row on
    // the first day.
    QVERIFY(!newId.isEmpty() && newId != storedId);
    QVERIFY(newId != dm().ExchangeRateAvailable(978, 643, first));
}

QTEST_GUILESS_MAIN(CBRUpdateTest)
#include "tst_CBRUpdate.moc"
