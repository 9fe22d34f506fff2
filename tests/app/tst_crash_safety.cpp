// The real program stopped at several moments of its first session and of a later one,
// by SIGKILL and by the termination signals, then started again: every acknowledged
// write is there and the store opens. SIGTERM, SIGINT and SIGHUP end it cleanly.
#include "PrivateSessionBus.h"

#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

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
    bool serving()
    {
        for (int i = 0; i < 6000 && m_process.state() != QProcess::NotRunning; ++i) {
            if (m_session.serverProcess() == m_process.processId())
                return true;
            QThread::msleep(10);
        }
        return false;
    }
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    bool finished() { return m_process.waitForFinished(60000); }
    QProcess &process() { return m_process; }

private:
    PrivateSessionBus &m_session;
    QProcess m_process;
};

QString call(QDBusConnection &client, const QString &member, const QVariantList &arguments = {})
{
    const QDBusMessage reply = PrivateSessionBus::call(client, member, arguments);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("error: ") + reply.errorMessage();
    return reply.arguments().constFirst().toString();
}

} // namespace

class CrashSafetyTest : public QObject
{
    Q_OBJECT

private slots:
    void stoppedAtAnyMomentLosesNoAcknowledgedWrite_data();
    void stoppedAtAnyMomentLosesNoAcknowledgedWrite();
};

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
        if (call(client, QStringLiteral("RefenceExecSql"), {sql}) == sql)
            acknowledged << QString::number(rate);
    };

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
        if (signal == SIGKILL) {
            QCOMPARE(server.process().exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(server.process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(server.process().exitCode(), 0);
        }
    }
    Server again(program, session);
    QVERIFY(again.serving());
    QVERIFY(call(client, QStringLiteral("GetCountryList")).contains(QLatin1String(";Russia")));
    QCOMPARE(call(client, QStringLiteral("GetNDSListByCountry"), {QStringLiteral("Russia")}), acknowledged.join(QLatin1Char(':')));
    QCOMPARE(acknowledged.size(), moment == QLatin1String("later session") ? 4 : moment == QLatin1String("first session") ? 2 : 0);
    again.signal(SIGTERM);
    QVERIFY(again.finished());
    QCOMPARE(again.process().exitCode(), 0);
    session.disconnectClient(client);
}

QTEST_GUILESS_MAIN(CrashSafetyTest)
#include "tst_crash_safety.moc"
