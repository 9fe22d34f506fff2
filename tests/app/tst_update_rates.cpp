// The unattended update end to end: "tessaran -UpdateRates" in its own process calls
// the automation server, which the private session bus activates; the server fetches
// from a local stand-in for the bank and stores; the rates are read back through the
// automation interface.
#include "BankServer.h"
#include "InterfaceTable.h"
#include "PrivateSessionBus.h"
#include "Registry.h"
#include "TessaranSettings.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QtTest>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class UpdateRatesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramCopy> m_program;
    std::unique_ptr<PrivateSessionBus> m_session;
    BankServer m_bank;
    QDBusConnection m_client{QString()};
    QList<QPair<int, int>> m_progress;

    // Runs the command in its own process while this process's event loop serves the bank.
    Outcome updateRates(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_session->environment());
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(m_program->executable(), QStringList{QStringLiteral("-UpdateRates")} + arguments);
        if (!finished.wait(120000))
            process.kill();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    QString call(const QString &member, const QVariantList &arguments)
    {
        const QDBusMessage reply = PrivateSessionBus::call(m_client, member, arguments);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : reply.errorMessage();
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
};

void UpdateRatesTest::initTestCase()
{
    QVERIFY(m_bank.listen());
    m_bank.setHandler([](const BankServer::Request &request) {
        if (request.target.endsWith("VAL_NM_RQ=R01235"))
            return BankServer::Response::ok(BankServer::sample(QStringLiteral("dynamic_3.xml")));
        return BankServer::Response::ok("<?xml version=\"1.0\" encoding=\"utf-8\" ?><ValCurs>Error in parameters</ValCurs>");
    });
    m_program = std::make_unique<ProgramCopy>();
    QVERIFY2(m_program->isValid(), "TESSARAN_PROGRAM_DIR must name the built program folder");
    m_session = std::make_unique<PrivateSessionBus>(*m_program, 60000);
    m_session->setVariable(QStringLiteral("TESSARAN_CBR_ADDRESS"), m_bank.address());
    QVERIFY2(m_session->start(), qPrintable(m_session->errorString()));
    m_client = m_session->connectClient();
}

void UpdateRatesTest::cleanupTestCase()
{
    if (m_session)
        m_session->disconnectClient(m_client);
    m_session.reset();
}

void UpdateRatesTest::storesTheRatesAndSaysHowMany()
{
    QVERIFY(m_client.connect(QString(), InterfaceTable::ObjectPath, InterfaceTable::UpdatesInterfaceName,
                             InterfaceTable::ProgressSignalName, this, SLOT(recordProgress(int, int))));
    const QList<QPair<int, int>> &progress = m_progress;

    const Outcome outcome = updateRates({QStringLiteral("USD"), QStringLiteral("2001-03-02"), QStringLiteral("2001-03-14")});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QCOMPARE(outcome.out, QStringLiteral("Stored 8 rates of USD, 02.03.2001 to 14.03.2001\n"));
    QCOMPARE(outcome.err, QString()); // not a terminal: no progress bar
    QCOMPARE(m_bank.requests().last().target,
             QByteArray("/scripts/XML_dynamic.asp?date_req1=02/03/2001&date_req2=14/03/2001&VAL_NM_RQ=R01235"));

    // The server runs under a Russian locale: its answers use "dd.mm.yyyy" and ",".
    QCOMPARE(call(QStringLiteral("GetExchangeRateList"), {QStringLiteral("RUB"), QStringLiteral("USD")}),
             QStringLiteral(";02.03.2001=28,62;03.03.2001=28,65;06.03.2001=28,66;07.03.2001=28,63;08.03.2001=28,62;"
                            "12.03.2001=28,62;13.03.2001=28,67;14.03.2001=28,65"));
    // Reported now and then: the first value and the end always, in order.
    QTRY_VERIFY(!progress.isEmpty() && progress.last() == qMakePair(0, 0));
    QVERIFY(progress.size() <= 9);
    QCOMPARE(progress.first(), qMakePair(0, 8));
    for (qsizetype i = 1; i + 1 < progress.size(); ++i)
        QVERIFY(progress.at(i).first > progress.at(i - 1).first && progress.at(i).second == 8);

    // Again over the same days: the same rows are overwritten.
    const Outcome again = updateRates({QStringLiteral("USD"), QStringLiteral("2001-03-02"), QStringLiteral("2001-03-14")});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(call(QStringLiteral("RefenceExecSql"), {QStringLiteral("SELECT 1")}), QStringLiteral("SELECT 1"));
    QCOMPARE(call(QStringLiteral("GetExchangeRateList"), {QStringLiteral("RUB"), QStringLiteral("USD")}).count(u';'), 8);
}

void UpdateRatesTest::failuresEndWithExitCode1_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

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
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.out, QString());
    QVERIFY2(outcome.err.startsWith(QStringLiteral("Tessaran: ")) && outcome.err.contains(error), qPrintable(outcome.err));
}

void UpdateRatesTest::serverAnswersOthersWhileItWaitsForTheBank()
{
    // The bank stays silent; the server's time-out (one second here) ends the update.
    qputenv("XDG_CONFIG_HOME", m_session->configHome().toUtf8());
    RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing)
        .writeInteger(QStringLiteral("CBRTimeout"), 1);
    m_bank.serve(BankServer::Response::silent());
    QString answeredMeanwhile;
    connect(&m_bank, &BankServer::requestReceived, this, [&] {
        answeredMeanwhile = call(QStringLiteral("GetCurrencyListByField"), {QStringLiteral("LetterCode")});
    });
    const Outcome outcome = updateRates({QStringLiteral("USD")});
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.err.contains(QStringLiteral("did not answer within 1 s")), qPrintable(outcome.err));
    QVERIFY2(answeredMeanwhile.contains(QStringLiteral("RUB,")), qPrintable(answeredMeanwhile));
    // Without days the last ten days up to today are asked for.
    const QDate today = QDate::currentDate();
    QVERIFY(m_bank.requests().last().target.contains(
        QStringLiteral("date_req1=%1&date_req2=%2").arg(today.addDays(-10).toString("dd/MM/yyyy"), today.toString("dd/MM/yyyy")).toLatin1()));
}

void UpdateRatesTest::introspectionShowsTheUpdatesInterface()
{
    const QDBusMessage reply = m_client.call(QDBusMessage::createMethodCall(
        InterfaceTable::BusName, InterfaceTable::ObjectPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect")));
    const QString xml = reply.arguments().value(0).toString();
    QVERIFY2(xml.contains(QStringLiteral("<interface name=\"Tessaran.Updates\">")), qPrintable(xml));
    QVERIFY(xml.contains(QStringLiteral("<method name=\"UpdateExchangeRates\">")));
    QVERIFY(xml.contains(QStringLiteral("<signal name=\"Progress\">")));
}

QTEST_GUILESS_MAIN(UpdateRatesTest)
#include "tst_update_rates.moc"
