// ProgramCopy, PrivateSessionBus (tessaran_test_bus): the built program copied and served on a bus of its own.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

// An installed copy of the built program: a temporary program folder holding the
// executable, create.sql and the bank's currency code map, as an installation has them. The data folder appears
// there on the first start.
class ProgramCopy
{
public:
    // builtFolder: the built program folder (tests are told it by TESSARAN_PROGRAM_DIR).
    explicit ProgramCopy(const QString &builtFolder = qEnvironmentVariable("TESSARAN_PROGRAM_DIR"));

    bool isValid() const { return m_valid; }
    QString folder() const { return m_folder.path(); }
    QString executable() const;
    QString dataFolder() const;

private:
    QTemporaryDir m_folder;
    bool m_valid = false;
};

// A login session of its own: a dbus-daemon with private XDG folders (data, runtime,
// config) and the program registered with it ("/RegServer" runs before the daemon
// starts, so that the daemon finds the activation file), or no program registered (the
// daemon then finds activation files in $XDG_DATA_DIRS only, as for an installed program). The server the daemon
// activates inherits the session's environment: a Russian locale and the grace
// period given. The destructor ends the daemon and waits for the server to end.
class PrivateSessionBus
{
public:
    PrivateSessionBus(const ProgramCopy &program, int graceMilliseconds);
    explicit PrivateSessionBus(int graceMilliseconds);
    ~PrivateSessionBus();

    // Leaves a variable out of the session's environment (before start()).
    void removeEnvironment(const QString &name) { m_environment.remove(name); }

    // Registers the program (when there is one) and starts the daemon; on failure errorString() says why.
    bool start();
    QString errorString() const { return m_error; }

    QString address() const { return m_address; }
    QProcessEnvironment environment() const { return m_environment; }
    QString dataHome() const;
    QString configHome() const;
    // An environment variable of the session (and so of the server it activates); set
    // before start().
    void setVariable(const QString &name, const QString &value);

    // Runs the program with the session's environment and waits for it to end.
    // Answers the exit code, or -1 when it did not end normally.
    int runProgram(const QString &executable, const QStringList &arguments);

    // A new client: its own connection with its own unique name.
    QDBusConnection connectClient();
    void disconnectClient(QDBusConnection &client);

    // A call of a member of the automation interface; the reply (or error) message.
    static QDBusMessage call(QDBusConnection &client, const QString &member, const QVariantList &arguments = {});

    // Reads or writes a property of the automation interface (Visible, Devmode).
    static QDBusMessage getProperty(QDBusConnection &client, const QString &name);
    static QDBusMessage setProperty(QDBusConnection &client, const QString &name, bool value);

    // The process that owns the bus name of the server, 0 when none does.
    qint64 serverProcess();
    static bool processRunning(qint64 pid);
    // Waits until the process has ended; false when it still runs after a minute.
    static bool waitForProcessEnd(qint64 pid);

private:
    const ProgramCopy *m_program = nullptr;
    QTemporaryDir m_session;
    QProcessEnvironment m_environment;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    int m_clientCount = 0;
    QDBusConnection m_monitor{QString()};
};
