// The program's start modes and the lifetime of its automation server: registration
// with the session bus and its removal, one server reused by successive clients, its
// end after the last client has left, and a second start that ends at once.
#include "PrivateSessionBus.h"
#include "ServerRegistration.h"
#include "InterfaceTable.h"

#include <QDBusConnectionInterface>
#include <QtTest>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList registrationFiles()
{
    QStringList files{ServerRegistration::serviceFilePath()};
    for (const QString &name : InterfaceTable::interfaceNames())
        files << ServerRegistration::interfaceFilePath(name);
    return files;
}

bool anyExists(const QStringList &files)
{
    return std::any_of(files.cbegin(), files.cend(), [](const QString &file) { return QFile::exists(file); });
}

// The registration paths follow XDG_DATA_HOME; the test process looks where the program writes.
void useDataHome(const PrivateSessionBus &bus)
{
    qputenv("XDG_DATA_HOME", bus.dataHome().toLocal8Bit());
}

} // namespace

class AppLifetimeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registrationAndRemoval_data();
    void registrationAndRemoval();
    void successiveClientsReuseOneServer();
    void serverEndsAfterTheLastClientLeaves();
    void secondStartEndsAtOnce();
    void normalStartServesLikeAnAutomationStart();

private:
    std::unique_ptr<ProgramCopy> m_program;
};

void AppLifetimeTest::initTestCase()
{
    m_program = std::make_unique<ProgramCopy>();
    QVERIFY2(m_program->isValid(), "TESSARAN_PROGRAM_DIR must name the built program folder");
}

void AppLifetimeTest::registrationAndRemoval_data()
{
    QTest::addColumn<QString>("registerSwitch");
    QTest::addColumn<QString>("removeSwitch");

    QTest::newRow("slash, upper case") << "/REGSERVER" << "/UNREGSERVER";
    QTest::newRow("dash, mixed case") << "-RegServer" << "-UnRegServer";
    QTest::newRow("dash, lower case") << "-regserver" << "-unregserver";
}

void AppLifetimeTest::registrationAndRemoval()
{
    QFETCH(QString, registerSwitch);
    QFETCH(QString, removeSwitch);
    PrivateSessionBus session(*m_program, 0);
    useDataHome(session);
    const QStringList files = registrationFiles();
    const QString foreignService = QFileInfo(ServerRegistration::serviceFilePath()).absolutePath() + "/other.service";

    QCOMPARE(session.runProgram(m_program->executable(), {registerSwitch}), 0);
    const QString service = readAll(ServerRegistration::serviceFilePath());
    QVERIFY2(service.contains("Name=Tessaran.TesaranAutomation\n"), qPrintable(service));
    QVERIFY2(service.contains(QStringLiteral("Exec='%1' -Embedding\n").arg(m_program->executable())), qPrintable(service));
    const QString library = readAll(ServerRegistration::interfaceFilePath(InterfaceTable::InterfaceName));
    QVERIFY(library.contains("<annotation name=\"Tessaran.DispId\" value=\"213\"/>"));
    QVERIFY(QFile::exists(ServerRegistration::interfaceFilePath(InterfaceTable::EventsInterfaceName)));
    QVERIFY2(!QFile::exists(m_program->dataFolder()), "registration must not open the store");

    QFile foreign(foreignService);
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    QCOMPARE(session.runProgram(m_program->executable(), {removeSwitch}), 0);
    QVERIFY(!anyExists(files));
    QVERIFY2(QFile::exists(foreignService), "removal takes only what registration wrote");
    QCOMPARE(session.runProgram(m_program->executable(), {removeSwitch}), 0);
}

void AppLifetimeTest::successiveClientsReuseOneServer()
{
    PrivateSessionBus session(*m_program, 60000);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    // Separate client processes, as a shell running one command after another.
    const QStringList call{"--session", "--print-reply", "--dest=" + InterfaceTable::BusName, InterfaceTable::ObjectPath,
                           InterfaceTable::InterfaceName + ".GetCurrencyListByField", "string:LetterCode"};
    QCOMPARE(session.runProgram(QStringLiteral("dbus-send"), call), 0);
    const qint64 server = session.serverProcess();
    QVERIFY(server > 0);
    QCOMPARE(session.runProgram(QStringLiteral("dbus-send"), call), 0);
    QCOMPARE(session.serverProcess(), server);
}

void AppLifetimeTest::serverEndsAfterTheLastClientLeaves()
{
    const int grace = 200;
    PrivateSessionBus session(*m_program, grace);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    QDBusConnection first = session.connectClient();
    QDBusConnection second = session.connectClient();
    QCOMPARE(PrivateSessionBus::call(first, "GetCurrencyList").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(PrivateSessionBus::call(second, "GetCountryList").type(), QDBusMessage::ReplyMessage);
    const qint64 server = session.serverProcess();
    QVERIFY(server > 0);

    session.disconnectClient(first);
    QTest::qWait(5 * grace);
    QVERIFY2(PrivateSessionBus::processRunning(server), "a client still holds the server");
    QCOMPARE(PrivateSessionBus::call(second, "GetCurrencyList").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(session.serverProcess(), server);

    session.disconnectClient(second);
    QVERIFY(PrivateSessionBus::waitForProcessEnd(server));
    QCOMPARE(session.serverProcess(), 0);
}

void AppLifetimeTest::secondStartEndsAtOnce()
{
    PrivateSessionBus session(*m_program, 60000);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    useDataHome(session);
    QDBusConnection client = session.connectClient();
    QCOMPARE(PrivateSessionBus::call(client, "GetCurrencyList").type(), QDBusMessage::ReplyMessage);
    const qint64 server = session.serverProcess();
    QVERIFY(server > 0);

    // Another installed copy in the same login session: it finds the marker and ends
    // without creating a data folder, and without registering itself.
    const ProgramCopy other;
    QVERIFY(other.isValid());
    QVERIFY(QFile::remove(ServerRegistration::serviceFilePath()));
    const QStringList modes{"-Embedding", "/Automation", "/RegServer", ""};
    for (const QString &mode : modes)
        QCOMPARE(session.runProgram(other.executable(), mode.isEmpty() ? QStringList{} : QStringList{mode}), 0);
    QVERIFY(!QFile::exists(other.dataFolder()));
    QVERIFY(!QFile::exists(ServerRegistration::serviceFilePath()));
    QCOMPARE(session.serverProcess(), server);
    QCOMPARE(PrivateSessionBus::call(client, "GetCurrencyList").type(), QDBusMessage::ReplyMessage);
    session.disconnectClient(client);
}

void AppLifetimeTest::normalStartServesLikeAnAutomationStart()
{
    PrivateSessionBus session(*m_program, 200);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    QProcess program;
    program.setProcessEnvironment(session.environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(m_program->executable(), QStringList{});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(session.serverProcess() == program.processId(), 60000);

    QDBusConnection client = session.connectClient();
    const QDBusMessage reply = PrivateSessionBus::call(client, "GetCurrencyListByField", {"LetterCode"});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    session.disconnectClient(client);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(AppLifetimeTest)
#include "tst_app_lifetime.moc"
