// The program's start modes and the lifetime of its automation server: registration
// with the session bus and its removal, one server reused by successive clients, its
// end after the last client has left, the window of a normal and of an automation
// start, the hand-off of a second start, and a server without a display.
#include "app/HandOff.h"
#include "platform/InstanceMarker.h"
#include "automation/InterfaceTable.h"
#include "ui/widgets/MessageBox.h"
#include "tests/support/PrivateSessionBus.h"
#include "automation/ServerRegistration.h"

#include <QDBusConnectionInterface>
#include <QDBusVariant>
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

bool propertyValue(QDBusConnection &client, const QString &name)
{
    const QDBusMessage reply = PrivateSessionBus::getProperty(client, name);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qFatal("Reading %s failed: %s", qPrintable(name), qPrintable(reply.errorMessage()));
    return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

void removeDisplay(PrivateSessionBus &session)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        session.removeEnvironment(QLatin1String(name));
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
    void secondStartHandsOver();
    void normalStartShowsTheWindow();
    void automationStartKeepsTheWindowHidden();
    void handOffWithoutAnInstanceFails();
    void withoutDisplay();
    void damagedRegistryLeavesTheBusServed();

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
    for (const auto &[property, dispId] : {std::pair{"Visible", "202"}, std::pair{"Devmode", "212"}})
        QVERIFY2(library.contains(QStringLiteral("<property name=\"%1\" type=\"b\" access=\"readwrite\">\n"
                                                 "      <annotation name=\"Tessaran.DispId\" value=\"%2\"/>")
                                      .arg(property, dispId)),
                 property);
    QVERIFY(library.indexOf("\"Visible\"") < library.indexOf("\"GetCurrencyList\""));
    QVERIFY(library.indexOf("\"Devmode\"") < library.indexOf("\"GetExchangeRateByDate\""));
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
    PrivateSessionBus session(*m_program, 200);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    QDBusConnection first = session.connectClient();
    QDBusConnection second = session.connectClient();
    QCOMPARE(PrivateSessionBus::call(first, "GetCurrencyList").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(PrivateSessionBus::call(second, "GetCountryList").type(), QDBusMessage::ReplyMessage);
    const qint64 server = session.serverProcess();
    QVERIFY(server > 0);

    // That the second client holds the server for as long as it likes is proved on a
    // clock the test advances (tst_client_tracker); here the program serves it still.
    session.disconnectClient(first);
    QCOMPARE(PrivateSessionBus::call(second, "GetCurrencyList").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(session.serverProcess(), server);

    session.disconnectClient(second);
    QVERIFY(PrivateSessionBus::waitForProcessEnd(server));
    QCOMPARE(session.serverProcess(), 0);
}

void AppLifetimeTest::secondStartHandsOver()
{
    PrivateSessionBus session(*m_program, 60000);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    useDataHome(session);
    QDBusConnection client = session.connectClient();
    QCOMPARE(PrivateSessionBus::call(client, "GetCurrencyList").type(), QDBusMessage::ReplyMessage);
    const qint64 server = session.serverProcess();
    QVERIFY(server > 0);
    QVERIFY(!propertyValue(client, "Visible"));

    // Another installed copy in the same login session, whatever its switches: it shows
    // the running instance's window and ends, without creating a data folder and
    // without registering itself.
    const ProgramCopy other;
    QVERIFY(other.isValid());
    QVERIFY(QFile::remove(ServerRegistration::serviceFilePath()));
    const QStringList modes{"-Embedding", "/Automation", "/RegServer", ""};
    for (const QString &mode : modes) {
        QCOMPARE(PrivateSessionBus::setProperty(client, "Visible", false).type(), QDBusMessage::ReplyMessage);
        QVERIFY(!propertyValue(client, "Visible"));
        QCOMPARE(session.runProgram(other.executable(), mode.isEmpty() ? QStringList{} : QStringList{mode}), 0);
        QVERIFY2(propertyValue(client, "Visible"), qPrintable(mode));
    }
    QVERIFY(!QFile::exists(other.dataFolder()));
    QVERIFY(!QFile::exists(ServerRegistration::serviceFilePath()));
    QCOMPARE(session.serverProcess(), server);
    session.disconnectClient(client);
}

void AppLifetimeTest::normalStartShowsTheWindow()
{
    // No grace period, so that a start its clients could release would quit as the last one leaves.
    PrivateSessionBus session(*m_program, 0);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    QProcess program;
    program.setProcessEnvironment(session.environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(m_program->executable(), QStringList{});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(session.serverProcess() == program.processId(), 60000);

    QDBusConnection client = session.connectClient();
    QVERIFY(propertyValue(client, "Visible"));
    const QDBusMessage reply = PrivateSessionBus::call(client, "GetCurrencyListByField", {"LetterCode"});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    // The user ends a normal start, not its clients: after the bus has seen the client
    // leave, the same program answers the next one, call after call. (A next call may
    // still come before such a quit; tst_start_lifetime proves the wiring on a clock the test
    // advances.)
    const QString name = client.baseService();
    session.disconnectClient(client);
    QDBusConnection next = session.connectClient();
    QTRY_VERIFY_WITH_TIMEOUT(!next.interface()->isServiceRegistered(name).value(), 60000);
    for (int call = 0; call < 3; ++call)
        QVERIFY(propertyValue(next, "Visible"));
    QCOMPARE(session.serverProcess(), program.processId());
    session.disconnectClient(next);
    program.kill();
    QVERIFY(program.waitForFinished(60000));
}

void AppLifetimeTest::automationStartKeepsTheWindowHidden()
{
    PrivateSessionBus session(*m_program, 200);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    QDBusConnection client = session.connectClient();
    QVERIFY(!propertyValue(client, "Visible"));
    QVERIFY(!propertyValue(client, "Devmode"));
    const qint64 server = session.serverProcess();
    QCOMPARE(PrivateSessionBus::setProperty(client, "Visible", true).type(), QDBusMessage::ReplyMessage);
    QVERIFY(propertyValue(client, "Visible"));
    // A property of another type is refused.
    QDBusMessage wrongType = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                            "org.freedesktop.DBus.Properties", "Set");
    wrongType << InterfaceTable::InterfaceName << "Visible" << QVariant::fromValue(QDBusVariant(QString("yes")));
    QCOMPARE(client.call(wrongType).type(), QDBusMessage::ErrorMessage);

    // While the window is on screen the server stays after its last client has left (for
    // how long, tst_client_tracker proves on its clock); hiding it lets the server end.
    session.disconnectClient(client);
    QDBusConnection second = session.connectClient();
    QVERIFY(propertyValue(second, "Visible"));
    QCOMPARE(session.serverProcess(), server);
    QCOMPARE(PrivateSessionBus::setProperty(second, "Visible", false).type(), QDBusMessage::ReplyMessage);
    session.disconnectClient(second);
    QVERIFY(PrivateSessionBus::waitForProcessEnd(server));
}

void AppLifetimeTest::handOffWithoutAnInstanceFails()
{
    PrivateSessionBus session(*m_program, 200);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    useDataHome(session);
    QVERIFY(QFile::remove(ServerRegistration::serviceFilePath()));
    // In process, with a display: the error goes into a message box.
    QDBusConnection client = session.connectClient();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    QCOMPARE(HandOff(client, true), 1);
    QVERIFY2(MessageBox::lastText().contains("did not show its window"), qPrintable(MessageBox::lastText()));
    session.disconnectClient(client);

    // The real program: the marker is held (by this test), nobody answers on the bus.
    qputenv("XDG_RUNTIME_DIR", session.environment().value("XDG_RUNTIME_DIR").toLocal8Bit());
    QVERIFY(!IsAnotherInstanceRunning());
    removeDisplay(session);
    const ProgramCopy other;
    QProcess program;
    program.setProcessEnvironment(session.environment());
    program.start(other.executable(), QStringList{});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(program.readAllStandardError().contains("did not show its window"), "the reason goes to stderr");
    QVERIFY(!QFile::exists(other.dataFolder()));
}

void AppLifetimeTest::withoutDisplay()
{
    PrivateSessionBus session(*m_program, 200);
    removeDisplay(session);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    // The bus activates the server without a display: it serves without a window.
    QDBusConnection client = session.connectClient();
    QCOMPARE(PrivateSessionBus::call(client, "GetCurrencyList").type(), QDBusMessage::ReplyMessage);
    QVERIFY(!propertyValue(client, "Visible"));
    const QDBusMessage shown = PrivateSessionBus::setProperty(client, "Visible", true);
    QCOMPARE(shown.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(shown.errorName(), InterfaceTable::UnexpectedErrorName);
    QVERIFY2(shown.errorMessage().contains("without a display"), qPrintable(shown.errorMessage()));
    QCOMPARE(PrivateSessionBus::setProperty(client, "Devmode", true).type(), QDBusMessage::ErrorMessage);
    QCOMPARE(PrivateSessionBus::setProperty(client, "Visible", false).type(), QDBusMessage::ReplyMessage);
    session.disconnectClient(client);

    // A normal start without a display says why and ends.
    const ProgramCopy other;
    QProcessEnvironment environment = session.environment();
    environment.insert("XDG_RUNTIME_DIR", environment.value("XDG_RUNTIME_DIR") + "-other");
    QVERIFY(QDir().mkpath(environment.value("XDG_RUNTIME_DIR")));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(other.executable(), QStringList{});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().contains("there is no display"));
}

// The window reads its settings from the registry file while it is made; a damaged file
// must not end an automation start that clients are waiting for.
void AppLifetimeTest::damagedRegistryLeavesTheBusServed()
{
    PrivateSessionBus session(*m_program, 200);
    QVERIFY(QDir().mkpath(session.configHome() + QStringLiteral("/Tessaran")));
    QFile registry(session.configHome() + QStringLiteral("/Tessaran/registry.json"));
    QVERIFY(registry.open(QIODevice::WriteOnly));
    registry.write("{ this is not a registry");
    registry.close();
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    QDBusConnection client = session.connectClient();
    const QDBusMessage reply = PrivateSessionBus::call(client, "GetCurrencyListByField", {"LetterCode"});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    QVERIFY(reply.arguments().constFirst().toString().contains(QStringLiteral("RUB")));
    QCOMPARE(PrivateSessionBus::setProperty(client, "Visible", true).type(), QDBusMessage::ErrorMessage);
    session.disconnectClient(client);
}

QTEST_GUILESS_MAIN(AppLifetimeTest)
#include "tst_app_lifetime.moc"
