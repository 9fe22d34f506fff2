// The real program stopped at several moments of its first session and of a later one,
// by SIGKILL and by the termination signals, then started again: every acknowledged
// write is there and the store opens. SIGTERM, SIGINT and SIGHUP end it cleanly. Free
// SQL of another client during an update of rates is a write of its own.
#include "tests/support/BankServer.h"
#include "automation/InterfaceTable.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <functional>

#include <csignal>

namespace {

// Starts a copy of the program with -Automation in the private session's environment, with its
// stderr forwarded to the test's own. The destructor kills any process still running, so a QVERIFY
// that returns early leaves nothing behind.
class Server
{
public:
    Server(const ProgramCopy &program, PrivateSessionBus &session) : m_session(session)
    {
        m_process.setProcessEnvironment(session.environment());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program.executable(), {QStringLiteral("-Automation")});
    }
    ~Server()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Polls every 10 ms, at most 6000 times (about 60 s), until the session reports this process
    // as its server. It returns false if the process ends first or the time runs out.
    bool serving()
    {
        for (int i = 0; i < 6000 && m_process.state() != QProcess::NotRunning; ++i) {
            if (m_session.serverProcess() == m_process.processId())
                return true;
            QThread::msleep(10);
        }
        return false;
    }
    // Sends the raw signal number to the process id and does not wait; finished() does the
    // waiting.
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    // Waits at most 60 s; false means the process did not end in that time.
    bool finished() { return m_process.waitForFinished(60000); }
    QProcess &process() { return m_process; }

private:
    // Held by reference, so the session must outlive every Server made on it.
    PrivateSessionBus &m_session;
    QProcess m_process;
};

// A failed call becomes "error: " plus the bus message, so it never equals the SQL text that a
// successful RefenceExecSql returns.
QString call(QDBusConnection &client, const QString &member, const QVariantList &arguments = {})
{
    const QDBusMessage reply = PrivateSessionBus::call(client, member, arguments);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("error: ") + reply.errorMessage();
    return reply.arguments().constFirst().toString();
}

// One tblvat row whose id and value both carry the rate, tied to the currency row of Russia;
// GetNDSListByCountry for Russia then lists these values.
QString vatInsert(int rate)
{
    return QStringLiteral("INSERT INTO tblvat (id, mvalue, Description, RefCountry, Source) SELECT "
                          "'{VAT-%1}', %1, 'x', ID, 'manual' FROM tblcurrency WHERE "
                          "CountryName_International='Russia'").arg(rate);
}

// The bank's answer of one US dollar rate a day for that many days from the first.
QByteArray longAnswer(const QDate &first, int days)
{
    // Each record's value cycles from 20 to 69 with ",1234" after a decimal comma; for example day
    // 0 gives 20,1234 and day 55 gives 25,1234.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"R01235\">";
    for (int i = 0; i < days; ++i)
        xml += "<Record Date=\"" + first.addDays(i).toString(QStringLiteral("dd.MM.yyyy")).toLatin1()
             + "\" Id=\"R01235\"><Nominal>1</Nominal><Value>" + QByteArray::number(20 + i % 50) + ",1234</Value></Record>";
    return xml + "</ValCurs>";
}

} // namespace

// m_onProgress must be set before the update is sent, because the progress slot calls it on every
// Progress signal.
class CrashSafetyTest : public QObject
{
    Q_OBJECT

    std::function<void(int, int)> m_onProgress;

public slots:
    // The Progress signals of the server.
    void progress(int value, int count) { m_onProgress(value, count); }

private slots:
    void stoppedAtAnyMomentLosesNoAcknowledgedWrite_data();
    void stoppedAtAnyMomentLosesNoAcknowledgedWrite();
    void freeSqlDuringAnUpdateIsAWriteOfItsOwn_data();
    void freeSqlDuringAnUpdateIsAWriteOfItsOwn();
};

// Twelve rows: each of the three moments with each of the four signals.
void CrashSafetyTest::stoppedAtAnyMomentLosesNoAcknowledgedWrite_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<int>("signal");
    const QList<QPair<const char *, int>> signals_ = {{"SIGKILL", SIGKILL}, {"SIGTERM", SIGTERM},
                                                      {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const char *moment : {"while the store is made", "first session", "later session"}) {
        for (const auto &s : signals_)
            QTest::addRow("%s, %s", moment, s.first) << QString::fromLatin1(moment) << s.second;
    }
}

// A rate enters acknowledged only when the server echoed its SQL. After the restart, the stored
// list must equal exactly those rates, joined with ':'.
void CrashSafetyTest::stoppedAtAnyMomentLosesNoAcknowledgedWrite()
{
    QFETCH(QString, moment);
    QFETCH(int, signal);
    const ProgramCopy program;
    QVERIFY(program.isValid());
    PrivateSessionBus session(program, 60000);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    QDBusConnection client = session.connectClient();
    QStringList acknowledged;
    auto write = [&](int rate) {
        const QString sql = QStringLiteral("INSERT INTO tblvat (id, mvalue, Description, RefCountry, Source) SELECT "
                                           "'{VAT-%1}', %1, 'x', ID, 'manual' FROM tblcurrency WHERE "
                                           "CountryName_International='Russia'").arg(rate);
        // RefenceExecSql answers with the statement it ran; any other answer means the write was
        // not acknowledged.
        if (call(client, QStringLiteral("RefenceExecSql"), {sql}) == sql)
            acknowledged << QString::number(rate);
    };

    // The earlier session is ended by SIGTERM and awaited, so the server under test opens a store
    // that already holds rates 1 and 2.
    if (moment == QLatin1String("later session")) {
        Server earlier(program, session);
        QVERIFY(earlier.serving());
        write(1);
        write(2);
        earlier.signal(SIGTERM);
        QVERIFY(earlier.finished());
    }
    {
        Server server(program, session);
        if (moment == QLatin1String("while the store is made")) {
            // Polls every 200 µs, up to 60000 times (about 12 s), for the folder that is built
            // aside. The signal then lands while the store is still being made, before anything is
            // served or written.
            const QString aside = program.dataFolder() + QStringLiteral(".new");
            for (int i = 0; i < 60000 && !QFileInfo::exists(aside); ++i)
                QThread::usleep(200);
            QVERIFY2(QFileInfo::exists(aside), "the store was not made aside");
        } else {
            QVERIFY(server.serving());
            write(3);
            write(4);
        }
        server.signal(signal);
        QVERIFY(server.finished());
        // SIGKILL cannot be handled, so it shows as CrashExit; the other three signals must end
        // the process normally with code 0.
        if (signal == SIGKILL) {
            QCOMPARE(server.process().exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(server.process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(server.process().exitCode(), 0);
        }
    }
    Server again(program, session);
    QVERIFY(again.serving());
    // The store must open with its reference data after any stop, including one during its making.
    QVERIFY(call(client, QStringLiteral("GetCountryList")).contains(QLatin1String(";Russia")));
    // For example, the later session expects "1:2:3:4", while the store-making rows expect an
    // empty string.
    QCOMPARE(call(client, QStringLiteral("GetNDSListByCountry"), {QStringLiteral("Russia")}), acknowledged.join(QLatin1Char(':')));
    // These counts keep the comparison above from passing on writes that were never acknowledged:
    // 4, 2 and 0 for the three moments.
    QCOMPARE(acknowledged.size(), moment == QLatin1String("later session") ? 4 : moment == QLatin1String("first session") ? 2 : 0);
    again.signal(SIGTERM);
    QVERIFY(again.finished());
    QCOMPARE(again.process().exitCode(), 0);
    session.disconnectClient(client);
}

// A plain insert followed by SIGKILL, and two statements that try to end or change the transaction
// state while the update of rates is running.
void CrashSafetyTest::freeSqlDuringAnUpdateIsAWriteOfItsOwn_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("killed");
    QTest::newRow("insert, then killed") << vatInsert(5) << true;
    QTest::newRow("rollback") << QStringLiteral("ROLLBACK") << false;
    QTest::newRow("autocommit off") << QStringLiteral("SET autocommit=0") << false;
}

void CrashSafetyTest::freeSqlDuringAnUpdateIsAWriteOfItsOwn()
{
    QFETCH(QString, script);
    QFETCH(bool, killed);
    // A run long enough to be storing still when the script is answered, also where the
    // store writes a thousand rates in a few milliseconds.
    const int days = 24000;
    // With days set to 24000, the update asks for every day from this date to 23999 days later.
    const QDate first(1940, 1, 1);
    BankServer bank;
    QVERIFY(bank.listen());
    // A single answer holding all 24000 records; TESSARAN_CBR_ADDRESS then points the program at
    // this server.
    bank.serve(BankServer::Response::ok(longAnswer(first, days)));
    const ProgramCopy program;
    QVERIFY(program.isValid());
    PrivateSessionBus session(program, 60000);
    session.setVariable(QStringLiteral("TESSARAN_CBR_ADDRESS"), bank.address());
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    // Two connections: the updater sends the update and receives Progress, while the script comes
    // from a separate client.
    QDBusConnection updater = session.connectClient();
    QDBusConnection other = session.connectClient();
    // An empty service matches the Progress signal from any sender.
    QVERIFY(updater.connect(QString(), InterfaceTable::ObjectPath, InterfaceTable::UpdatesInterfaceName,
                            InterfaceTable::ProgressSignalName, this, SLOT(progress(int, int))));
    // Kept in a unique_ptr so that a new Server can replace it after a kill.
    auto server = std::make_unique<Server>(program, session);
    QVERIFY(server->serving());

    // Sent once the run has stored some values and has more to store.
    QString answered;
    // -1 means the script has not been sent yet; highestAfter records how far storing went after
    // it was sent.
    int sentAt = -1;
    int highestAfter = -1;
    // Sends the script once, at the first progress value of at least 10 with at least 10 values
    // left (value + 10 <= count). The call blocks inside the slot, so the server must answer it
    // while the update is still running.
    m_onProgress = [&](int value, int count) {
        if (sentAt >= 0)
            highestAfter = qMax(highestAfter, value);
        if (sentAt >= 0 || value < 10 || value + 10 > count)
            return;
        sentAt = value;
        answered = call(other, QStringLiteral("RefenceExecSql"), {script});
        if (killed)
            server->signal(SIGKILL);
    };
    QDBusMessage update = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                         InterfaceTable::UpdatesInterfaceName,
                                                         InterfaceTable::UpdateExchangeRatesName);
    update << QStringLiteral("USD") << first.toString(Qt::ISODate) << first.addDays(days - 1).toString(Qt::ISODate);
    // Both the call and the wait allow 300 s, because the run stores 24000 rates.
    QDBusPendingCallWatcher watcher(updater.asyncCall(update, 300000));
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    QVERIFY(finished.wait(300000));
    QVERIFY2(sentAt >= 0, "the update ended before free SQL was sent");
    // The echoed script shows that the other client's statement was acknowledged.
    QCOMPARE(answered, script);

    if (killed) {
        // Its end may have been seen already, while the update's answer was awaited.
        QVERIFY(server->process().state() == QProcess::NotRunning || server->finished());
        // The insert acknowledged before SIGKILL must survive, even though the update was still
        // storing, so the list is exactly "5".
        server = std::make_unique<Server>(program, session);
        QVERIFY(server->serving());
        QCOMPARE(call(other, QStringLiteral("GetNDSListByCountry"), {QStringLiteral("Russia")}), QStringLiteral("5"));
    } else {
        const QDBusMessage reply = watcher.reply();
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        // The script was answered while the run still stored.
        QVERIFY(highestAfter > sentAt);
        // The reply's first argument is the number of rates stored, which must be all 24000;
        // GetExchangeRateList then shows one ';' per rate.
        QCOMPARE(reply.arguments().value(0).toUInt(), unsigned(days));
        const QString rates = call(other, QStringLiteral("GetExchangeRateList"), {QStringLiteral("RUB"), QStringLiteral("USD")});
        QCOMPARE(rates.count(QLatin1Char(';')), days);
        // The next client's plain write is committed on its own.
        QCOMPARE(call(updater, QStringLiteral("RefenceExecSql"), {vatInsert(6)}), vatInsert(6));
        // SIGKILL and a restart show that the write of rate 6 was committed on its own. The list
        // is "6" alone because each row uses its own program copy.
        server->signal(SIGKILL);
        QVERIFY(server->finished());
        server = std::make_unique<Server>(program, session);
        QVERIFY(server->serving());
        QCOMPARE(call(other, QStringLiteral("GetNDSListByCountry"), {QStringLiteral("Russia")}), QStringLiteral("6"));
    }
    server->signal(SIGTERM);
    QVERIFY(server->finished());
    session.disconnectClient(other);
    session.disconnectClient(updater);
}

QTEST_GUILESS_MAIN(CrashSafetyTest)
#include "tst_crash_safety.moc"
