// The unattended update end to end: "tessaran -UpdateRates" in its own process calls
// the automation server, which the private session bus activates; the server fetches
// from a local stand-in for the bank and stores; the rates are read back through the
// automation interface.
#include "tests/support/BankServer.h"
#include "automation/InterfaceTable.h"
#include "tests/support/PrivateSessionBus.h"
#include "platform/Registry.h"
#include "settings/TessaranSettings.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Result of one -UpdateRates run; standard output and standard error are kept apart so the
// stored-rates message and the error text can be checked on their own.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// One bank, one private bus and one program copy serve every test function in turn. The bank's
// handler, the server's settings and the stored rates therefore carry over from one function to
// the next.
class UpdateRatesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramCopy> m_program;
    // Built with the program copy, so the bus can activate the copied program as the automation
    // server.
    std::unique_ptr<PrivateSessionBus> m_session;
    // Both bank addresses handed to the server point at this one listener; serveSamples tells the
    // two banks apart by the request target.
    BankServer m_bank;
    // Constructed with an empty name and not connected until initTestCase assigns the client
    // connection.
    QDBusConnection m_client{QString()};
    // Every (value, count) pair of Progress in arrival order; it is never cleared, so later runs
    // append to it.
    QList<QPair<int, int>> m_progress;

    // Runs the command in its own process while this process's event loop serves the bank.
    Outcome updateRates(const QStringList &arguments)
    {
        // A blocking waitForFinished would stop this process's event loop. The server's request to
        // the bank would then go unanswered until it timed out.
        QProcess process;
        // The child gets the private bus's environment, so its calls reach this test's server.
        process.setProcessEnvironment(m_session->environment());
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(m_program->executable(), QStringList{QStringLiteral("-UpdateRates")} + arguments);
        // After 120000 ms without an exit the child is killed; only a normal exit yields its own
        // exit code, anything else -1.
        if (!finished.wait(120000))
            process.kill();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    QString call(const QString &member, const QVariantList &arguments)
    {
        // A failing call yields its error message in place of the answer, so a failed comparison
        // prints what went wrong.
        const QDBusMessage reply = PrivateSessionBus::call(m_client, member, arguments);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : reply.errorMessage();
    }

    // The dollar of both banks from their saved answers; anything else is refused as the
    // central bank refuses it.
    void serveSamples()
    {
        // Installing the handler replaces any previous one; otherSources calls this again after
        // serverAnswersOthersWhileItWaitsForTheBank left the bank silent.
        m_bank.setHandler([](const BankServer::Request &request) {
            // A target ending in VAL_NM_RQ=R01235 is a dollar request to the central bank,
            // whatever days it asks for.
            if (request.target.endsWith("VAL_NM_RQ=R01235"))
                return BankServer::Response::ok(BankServer::sample(QStringLiteral("dynamic_3.xml")));
            // The prefix with its trailing question mark matches only the daily series of the
            // dollar against the euro; its query part is not looked at.
            if (request.target.startsWith("/service/data/EXR/D.USD.EUR.SP00.A?"))
                return BankServer::Response::ok(BankServer::sample(QStringLiteral("ecb_usd_2010-03-01_2010-03-10.csv")));
            // Anything else gets a successful response carrying the central bank's error text, as
            // the EUR row of failuresEndWithExitCode1 expects.
            return BankServer::Response::ok("<?xml version=\"1.0\" encoding=\"utf-8\" ?><ValCurs>Error in parameters</ValCurs>");
        });
    }

public slots:
    // The Progress signals of the server.
    void recordProgress(int value, int count) { m_progress << qMakePair(value, count); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void storesTheRatesAndSaysHowMany();
    void failuresEndWithExitCode1_data();
    void failuresEndWithExitCode1();
    void serverAnswersOthersWhileItWaitsForTheBank();
    void introspectionShowsTheUpdatesInterface();
    void otherSources_data();
    void otherSources();
};

void UpdateRatesTest::initTestCase()
{
    // Listening must succeed first, because the bank's address handed to the bus below exists only
    // then.
    QVERIFY(m_bank.listen());
    serveSamples();
    m_program = std::make_unique<ProgramCopy>();
    QVERIFY2(m_program->isValid(), "TESSARAN_PROGRAM_DIR must name the built program folder");
    // 60000 is passed as the bus's grace value; the same program copy serves every function.
    m_session = std::make_unique<PrivateSessionBus>(*m_program, 60000);
    // Both sources are sent to the same local listener.
    m_session->setVariable(QStringLiteral("TESSARAN_CBR_ADDRESS"), m_bank.address());
    m_session->setVariable(QStringLiteral("TESSARAN_ECB_ADDRESS"), m_bank.address());
    QVERIFY2(m_session->start(), qPrintable(m_session->errorString()));
    m_client = m_session->connectClient();
}

void UpdateRatesTest::cleanupTestCase()
{
    // m_session is null when initTestCase stopped before creating it.
    if (m_session)
        m_session->disconnectClient(m_client);
    m_session.reset();
}

void UpdateRatesTest::storesTheRatesAndSaysHowMany()
{
    // Subscribed before the run, so no Progress signal is missed; the empty service name accepts
    // the signal from whichever connection sends it.
    QVERIFY(m_client.connect(QString(), InterfaceTable::ObjectPath, InterfaceTable::UpdatesInterfaceName,
                             InterfaceTable::ProgressSignalName, this, SLOT(recordProgress(int, int))));
    // A reference, not a copy, so the checks below see pairs that arrive while QTRY_VERIFY
    // processes events; signals may still arrive after the child has exited.
    const QList<QPair<int, int>> &progress = m_progress;

    // The eight dates in the expected answer below fall within these days; the output gives the
    // days as dd.mm.yyyy.
    const Outcome outcome = updateRates({QStringLiteral("USD"), QStringLiteral("2001-03-02"), QStringLiteral("2001-03-14")});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QCOMPARE(outcome.out, QStringLiteral("Stored 8 rates of USD, 02.03.2001 to 14.03.2001\n"));
    QCOMPARE(outcome.err, QString()); // not a terminal: no progress bar
    // The ISO days of the command line reach the bank as dd/MM/yyyy, and USD reaches it as the
    // bank's code R01235.
    QCOMPARE(m_bank.requests().last().target,
             QByteArray("/scripts/XML_dynamic.asp?date_req1=02/03/2001&date_req2=14/03/2001&VAL_NM_RQ=R01235"));

    // The server runs under a Russian locale: its answers use "dd.mm.yyyy" and ",".
    QCOMPARE(call(QStringLiteral("GetExchangeRateList"), {QStringLiteral("RUB"), QStringLiteral("USD")}),
             QStringLiteral(";02.03.2001=28,62;03.03.2001=28,65;06.03.2001=28,66;07.03.2001=28,63;08.03.2001=28,62;"
                            "12.03.2001=28,62;13.03.2001=28,67;14.03.2001=28,65"));
    // Reported now and then: the first value and the end always, in order.
    QTRY_VERIFY(!progress.isEmpty() && progress.last() == qMakePair(0, 0));
    // With 8 rates, the bound of 9 leaves room for the start (0, 8), seven reports between and the
    // end (0, 0).
    QVERIFY(progress.size() <= 9);
    QCOMPARE(progress.first(), qMakePair(0, 8));
    // The first and last entries are skipped; each entry between must raise the value over its
    // predecessor and keep the count at 8.
    for (qsizetype i = 1; i + 1 < progress.size(); ++i)
        QVERIFY(progress.at(i).first > progress.at(i - 1).first && progress.at(i).second == 8);

    // Again over the same days: the same rows are overwritten.
    const Outcome again = updateRates({QStringLiteral("USD"), QStringLiteral("2001-03-02"), QStringLiteral("2001-03-14")});
    QCOMPARE(again.exitCode, 0);
    // RefenceExecSql answers with its own input; here it serves as a plain round trip to the
    // server after the second run.
    QCOMPARE(call(QStringLiteral("RefenceExecSql"), {QStringLiteral("SELECT 1")}), QStringLiteral("SELECT 1"));
    // Each entry begins with ';', so 8 semicolons mean the second run added no duplicate days.
    QCOMPARE(call(QStringLiteral("GetExchangeRateList"), {QStringLiteral("RUB"), QStringLiteral("USD")}).count(u';'), 8);
}

void UpdateRatesTest::failuresEndWithExitCode1_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // The rows are: an unknown code; RUB, for which the central bank has no series; reversed days;
    // a day written as dd.mm.yyyy; EUR, which serveSamples answers with the bank's error text; and
    // no arguments at all, which prints the usage line.
    QTest::newRow("unknown currency") << QStringList{"XYZ", "2001-03-02", "2001-03-14"}
                                      << "No currency has the letter code \"XYZ\"";
    QTest::newRow("currency the bank does not publish") << QStringList{"RUB", "2001-03-02", "2001-03-14"}
                                                        << "The central bank publishes no rates of RUB";
    QTest::newRow("first day after the last") << QStringList{"USD", "2001-03-14", "2001-03-02"}
                                              << "The first day (14.03.2001) is after the last day (02.03.2001)";
    QTest::newRow("day in another form") << QStringList{"USD", "02.03.2001", "2001-03-14"}
                                         << "The first day \"02.03.2001\" is not a day written as yyyy-mm-dd";
    QTest::newRow("the bank refuses") << QStringList{"EUR", "2001-03-02", "2001-03-14"}
                                      << "The bank refused the request: Error in parameters";
    QTest::newRow("no currency") << QStringList{} << "usage: tessaran -UpdateRates";
}

void UpdateRatesTest::failuresEndWithExitCode1()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const Outcome outcome = updateRates(arguments);
    // Every failure exits with 1 and writes nothing to standard output; the message on standard
    // error carries the "Tessaran: " prefix and the row's text.
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.out, QString());
    QVERIFY2(outcome.err.startsWith(QStringLiteral("Tessaran: ")) && outcome.err.contains(error), qPrintable(outcome.err));
}

void UpdateRatesTest::serverAnswersOthersWhileItWaitsForTheBank()
{
    // The bank stays silent; the server's time-out (one second here) ends the update.
    qputenv("XDG_CONFIG_HOME", m_session->configHome().toUtf8());
    // XDG_CONFIG_HOME now points this process at the bus's configuration folder, so this write
    // lands in the settings the server reads. The variable stays set for the rest of the test
    // process. A CBRTimeout of 1 is the limit that the error text below reports as "1 s".
    RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing)
        .writeInteger(QStringLiteral("CBRTimeout"), 1);
    // The bank accepts requests and never answers, replacing the handler serveSamples installed.
    m_bank.serve(BankServer::Response::silent());
    QString answeredMeanwhile;
    // Each time the bank receives a request, this process calls the server; an answer comes back
    // only if the server keeps serving while its own bank request is pending.
    const auto meanwhile = connect(&m_bank, &BankServer::requestReceived, this, [&] {
        answeredMeanwhile = call(QStringLiteral("GetCurrencyListByField"), {QStringLiteral("LetterCode")});
    });
    const Outcome outcome = updateRates({QStringLiteral("USD")});
    // Disconnected so that bank requests in later functions do not trigger calls.
    disconnect(meanwhile);
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.err.contains(QStringLiteral("did not answer within 1 s")), qPrintable(outcome.err));
    // "RUB," is part of the letter-code list the server gives back.
    QVERIFY2(answeredMeanwhile.contains(QStringLiteral("RUB,")), qPrintable(answeredMeanwhile));
    // Without days the last ten days up to today are asked for.
    const QDate today = QDate::currentDate();
    QVERIFY(m_bank.requests().last().target.contains(
        QStringLiteral("date_req1=%1&date_req2=%2").arg(today.addDays(-10).toString("dd/MM/yyyy"), today.toString("dd/MM/yyyy")).toLatin1()));
}

void UpdateRatesTest::introspectionShowsTheUpdatesInterface()
{
    // Introspection of the server object lists its interfaces; only the updates interface, its
    // method and its signal are looked for.
    const QDBusMessage reply = m_client.call(QDBusMessage::createMethodCall(
        InterfaceTable::BusName, InterfaceTable::ObjectPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect")));
    const QString xml = reply.arguments().value(0).toString();
    QVERIFY2(xml.contains(QStringLiteral("<interface name=\"Tessaran.Updates\">")), qPrintable(xml));
    QVERIFY(xml.contains(QStringLiteral("<method name=\"UpdateExchangeRates\">")));
    QVERIFY(xml.contains(QStringLiteral("<signal name=\"Progress\">")));
}

void UpdateRatesTest::otherSources_data()
{
    // overTheBus rows call the server directly, with the arguments sent as four strings; the
    // others run the command line.
    QTest::addColumn<bool>("overTheBus"); // UpdateExchangeRatesFrom, or the command line
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("stores");
    QTest::addColumn<QString>("said"); // the output or the answer when it stores, else a part of the error

    QTest::newRow("-Source ECB") << false << QStringList{"USD", "2010-03-01", "2010-03-10", "-Source", "ECB"} << true
                                 << "Stored 8 rates of USD, 01.03.2010 to 10.03.2010\n";
    // Over the bus the source comes first and may be lowercase; the answer is the number of stored
    // rates as text.
    QTest::newRow("UpdateExchangeRatesFrom") << true << QStringList{"ecb", "USD", "2010-03-01", "2010-03-10"} << true
                                             << "8";
    QTest::newRow("unknown source") << false << QStringList{"-Source", "BOE", "USD", "2010-03-01", "2010-03-10"}
                                    << false << "No source of rates is named \"BOE\"; the sources are CBR and ECB";
}

void UpdateRatesTest::otherSources()
{
    QFETCH(bool, overTheBus);
    QFETCH(QStringList, arguments);
    QFETCH(bool, stores);
    QFETCH(QString, said);
    // The handler is installed again, since the previous test function left the bank silent.
    serveSamples();
    QString outcome;
    if (overTheBus) {
        QDBusMessage request = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                              InterfaceTable::UpdatesInterfaceName,
                                                              InterfaceTable::UpdateExchangeRatesFromName);
        for (const QString &argument : arguments)
            request << argument;
        // Waited for in this process's event loop, which serves the bank meanwhile.
        QDBusPendingCallWatcher watcher(m_client.asyncCall(request, 120000));
        // The call has a time-out of 120000 ms. A watcher that has already finished emits no
        // further signal, so isFinished is checked before waiting.
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        QVERIFY(watcher.isFinished() || finished.wait(120000));
        // The reply is read as an unsigned count; an error gives its message instead.
        const QDBusPendingReply<uint> reply = watcher;
        outcome = reply.isError() ? reply.error().message() : QString::number(reply.value());
    } else {
        const Outcome run = updateRates(arguments);
        // Rows that store rates exit with 0 and yield standard output; failing rows exit with 1
        // and yield the error text.
        QCOMPARE(run.exitCode, stores ? 0 : 1);
        outcome = stores ? run.out : run.err;
    }
    if (!stores) {
        // A failure is judged by a part of its message, and no rates are checked.
        QVERIFY2(outcome.contains(said), qPrintable(outcome));
        return;
    }
    // Stored results must match exactly, including the newline the command line prints.
    QCOMPARE(outcome, said);
    // Euros per dollar (1 / 1.3525 on the first day): the pair a euro-area country's list shows.
    QCOMPARE(call(QStringLiteral("GetExchangeRateList"), {QStringLiteral("EUR"), QStringLiteral("USD")}),
             QStringLiteral(";01.03.2010=0,7394;02.03.2010=0,7381;03.03.2010=0,7331;04.03.2010=0,7316;"
                            "05.03.2010=0,7363;08.03.2010=0,732;09.03.2010=0,7376;10.03.2010=0,7348"));
}

QTEST_GUILESS_MAIN(UpdateRatesTest)
#include "tst_update_rates.moc"
