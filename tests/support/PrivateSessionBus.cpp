/*
 * Builds a private login session for end-to-end tests. ProgramCopy copies the built executable and
 * two support files into a temporary folder. PrivateSessionBus prepares an environment with
 * private XDG folders, can register the copy with /RegServer, then starts a dbus-daemon and reads
 * its address. Every client connection gets a unique name from a file-wide counter. call(),
 * getProperty() and setProperty() send blocking messages to the object and interface named by
 * InterfaceTable. The monitor connection made in start() also finds the server process, so the
 * destructor can wait for that process to end after the daemon goes.
 */
#include "tests/support/PrivateSessionBus.h"

#include "automation/InterfaceTable.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

constexpr int CallTimeoutMs = 120000; // the first call waits while the store creates its database

// Shared by all sessions in the process, because Qt keeps named connections in one process-wide
// table, and a reused name would hand back an existing connection.
int clientSerial = 0;

} // namespace

ProgramCopy::ProgramCopy(const QString &builtFolder)
{
    const QDir built(builtFolder);
    // The && chain stops at the first failure, so m_valid is true only when the folder exists and
    // all three copies succeed.
    m_valid = m_folder.isValid()
              && QFile::copy(built.filePath(QStringLiteral("tessaran")), executable())
              && QFile::copy(built.filePath(QStringLiteral("create.sql")), m_folder.filePath(QStringLiteral("create.sql")))
              && QFile::copy(built.filePath(QStringLiteral("ToISOFromCBR.ini")),
                             m_folder.filePath(QStringLiteral("ToISOFromCBR.ini")));
}

QString ProgramCopy::executable() const
{
    return m_folder.filePath(QStringLiteral("tessaran"));
}

QString ProgramCopy::dataFolder() const
{
    return m_folder.filePath(QStringLiteral("data"));
}

// Delegates first so the environment is built. The program is kept as a pointer, so the
// ProgramCopy must outlive this object at least until start().
PrivateSessionBus::PrivateSessionBus(const ProgramCopy &program, int graceMilliseconds)
    : PrivateSessionBus(graceMilliseconds)
{
    m_program = &program;
}

PrivateSessionBus::PrivateSessionBus(int graceMilliseconds)
    : m_environment(QProcessEnvironment::systemEnvironment())
{
    // Drops the inherited address, so nothing run before start() reaches the machine's own session
    // bus.
    m_environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_session.filePath(QStringLiteral("data")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_session.filePath(QStringLiteral("runtime")));
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_session.filePath(QStringLiteral("config")));
    // LC_ALL overrides every locale category, so inherited LC_* variables cannot change what the
    // server sees.
    m_environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    m_environment.insert(QStringLiteral("TESSARAN_AUTOMATION_GRACE_MS"), QString::number(graceMilliseconds));
}

PrivateSessionBus::~PrivateSessionBus()
{
    // The server's pid is asked for before the monitor is disconnected, since serverProcess()
    // queries through m_monitor. An empty address means no daemon was started, so there is nothing
    // to ask.
    const qint64 server = m_address.isEmpty() ? 0 : serverProcess();
    if (!m_address.isEmpty())
        disconnectClient(m_monitor);
    m_daemon.terminate();
    m_daemon.waitForFinished();
    // The server ends when its bus goes away; the next session may use the same data folder.
    if (server)
        waitForProcessEnd(server);
}

void PrivateSessionBus::setVariable(const QString &name, const QString &value)
{
    m_environment.insert(name, value);
}

QString PrivateSessionBus::configHome() const
{
    return m_environment.value(QStringLiteral("XDG_CONFIG_HOME"));
}

QString PrivateSessionBus::dataHome() const
{
    return m_environment.value(QStringLiteral("XDG_DATA_HOME"));
}

bool PrivateSessionBus::start()
{
    const QString runtime = m_environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    // The runtime folder gets owner-only permissions, as the XDG base directory rules require for
    // XDG_RUNTIME_DIR.
    if (!m_session.isValid() || !QDir().mkpath(runtime)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        m_error = QStringLiteral("cannot prepare the session folders");
        return false;
    }
    // Registration runs before the daemon exists and before DBUS_SESSION_BUS_ADDRESS is set;
    // either a nonzero code or -1 fails start().
    if (m_program && runProgram(m_program->executable(), {QStringLiteral("/RegServer")}) != 0) {
        m_error = QStringLiteral("the program did not register itself");
        return false;
    }
    m_daemon.setProcessEnvironment(m_environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1")});
    // --print-address=1 writes the address to stdout. The loop waits in steps of up to 30 s until
    // a whole line is buffered, and ends early when no more data comes, leaving readLine() empty
    // or partial.
    while (m_daemon.waitForReadyRead(30000) && !m_daemon.canReadLine()) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon did not start: %1").arg(m_daemon.errorString());
        return false;
    }
    // Inserted only now, so later runProgram() calls and activated servers find the private bus.
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_monitor = connectClient();
    return m_monitor.isConnected();
}

int PrivateSessionBus::runProgram(const QString &executable, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(executable, arguments);
    // Returns -1 both for a timeout and for a crash; otherwise it returns the program's own exit
    // code.
    if (!process.waitForFinished(CallTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

QDBusConnection PrivateSessionBus::connectClient()
{
    // The first client of the process is named "tessaran-test-client-1", the next
    // "tessaran-test-client-2".
    return QDBusConnection::connectToBus(m_address, QStringLiteral("tessaran-test-client-%1").arg(++clientSerial));
}

void PrivateSessionBus::disconnectClient(QDBusConnection &client)
{
    const QString name = client.name();
    // The caller's handle is reset before the name is removed, so it no longer refers to the
    // connection being closed.
    client = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
}

QDBusMessage PrivateSessionBus::call(QDBusConnection &client, const QString &member, const QVariantList &arguments)
{
    // Blocks for up to CallTimeoutMs; the returned message is either the reply or an error
    // message.
    QDBusMessage message = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                          InterfaceTable::InterfaceName, member);
    message.setArguments(arguments);
    return client.call(message, QDBus::Block, CallTimeoutMs);
}

QDBusMessage PrivateSessionBus::getProperty(QDBusConnection &client, const QString &name)
{
    QDBusMessage message = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
    // Properties.Get takes the interface name first and then the property name.
    message << InterfaceTable::InterfaceName << name;
    return client.call(message, QDBus::Block, CallTimeoutMs);
}

QDBusMessage PrivateSessionBus::setProperty(QDBusConnection &client, const QString &name, bool value)
{
    QDBusMessage message = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Set"));
    // Properties.Set expects its value as a D-Bus variant, so the bool is wrapped in QDBusVariant.
    message << InterfaceTable::InterfaceName << name << QVariant::fromValue(QDBusVariant(value));
    return client.call(message, QDBus::Block, CallTimeoutMs);
}

qint64 PrivateSessionBus::serverProcess()
{
    // The bus daemon answers with the owner's pid; an invalid reply, such as when no process owns
    // the name, becomes 0.
    const QDBusReply<uint> pid = m_monitor.interface()->servicePid(InterfaceTable::BusName);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

bool PrivateSessionBus::processRunning(qint64 pid)
{
    // A process that ended but was not yet reaped shows as a zombie ("Z") and does not count.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // A stat line reads "pid (comm) state …", and comm may itself contain ')', so the last one is
    // used. For "123 (tessaran) S", ')' is at index 13 and index 15 holds 'S'. A missing /proc
    // entry counts as ended.
    const int end = text.lastIndexOf(')');
    return end > 0 && text.size() > end + 2 && text.at(end + 2) != 'Z';
}

bool PrivateSessionBus::waitForProcessEnd(qint64 pid)
{
    // Checks every 20 ms until the process is gone or 60 s have passed.
    const QDeadlineTimer deadline(60000);
    while (processRunning(pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
