// The real program started on hostile files and interrupted at its blocking steps: each
// start ends, or starts and says why, and a termination signal ends it wherever it waits
// (in a message box of the start too), with the store shut down cleanly.
#include "automation/InterfaceTable.h"
#include "tests/support/PrivateSessionBus.h"

#include <QtTest>

#include <csignal>
#include <sys/stat.h>

namespace {

// Generous: the first start makes the store.
constexpr int StartBoundMs = 120000;

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString registryFile(const PrivateSessionBus &session)
{
    return session.configHome() + QStringLiteral("/Tessaran/registry.json");
}

// The program started with the session's environment; stderr is kept for the test.
class Program
{
public:
    Program(const QString &executable, const PrivateSessionBus &session, const QStringList &arguments)
    {
        m_process.setProcessEnvironment(session.environment());
        m_process.start(executable, arguments);
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Everything written to stderr so far.
    QString errors()
    {
        m_errors += QString::fromUtf8(m_process.readAllStandardError());
        return m_errors;
    }
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    bool finished() { return m_process.waitForFinished(StartBoundMs); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QString m_errors;
};

} // namespace

class HostileStartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileFiles_data();
    void hostileFiles();
    void terminationInAStartUpMessageBox();
    void handOffToAStoppedInstance();

private:
    std::unique_ptr<ProgramCopy> m_program;
};

void HostileStartTest::initTestCase()
{
    m_program = std::make_unique<ProgramCopy>();
    QVERIFY2(m_program->isValid(), "TESSARAN_PROGRAM_DIR must name the built program folder");
}

void HostileStartTest::hostileFiles_data()
{
    QTest::addColumn<QString>("hostile");
    QTest::addColumn<QString>("message");
    QTest::newRow("registry.json is a FIFO") << "fifo" << "registry.json' (it is not a regular file)";
    QTest::newRow("registry keys are not a list") << "keys object" << "is damaged: \"keys\" is not a list of keys";
    QTest::newRow("registry key that is not an object") << "keys numbers" << "is damaged: a key has no path";
    QTest::newRow("data is a regular file") << "data file" << "is a file, not a folder";
}

// An automation start: it serves the bus whatever its window or store suffer, and shows
// the store's error in a message box of its hidden window. Its end comes by SIGTERM.
void HostileStartTest::hostileFiles()
{
    QFETCH(QString, hostile);
    QFETCH(QString, message);
    const ProgramCopy program;
    QVERIFY(program.isValid());
    PrivateSessionBus session(program, 200);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    const QString registry = registryFile(session);
    if (hostile == QLatin1String("fifo")) {
        QVERIFY(QDir().mkpath(QFileInfo(registry).absolutePath()));
        QCOMPARE(mkfifo(QFile::encodeName(registry).constData(), 0600), 0);
    } else if (hostile == QLatin1String("keys object")) {
        writeFile(registry, R"({"format": "Tessaran registry 1", "keys": {"path": "Software"}})");
    } else if (hostile == QLatin1String("keys numbers")) {
        writeFile(registry, R"({"format": "Tessaran registry 1", "keys": [1, 2]})");
    } else {
        writeFile(program.dataFolder(), "not a folder");
    }

    Program started(program.executable(), session, {QStringLiteral("-Automation")});
    QTRY_VERIFY2_WITH_TIMEOUT(started.errors().contains(message), qPrintable(started.errors()), StartBoundMs);
    QVERIFY2(started.process().state() == QProcess::Running, qPrintable(started.errors()));
    started.signal(SIGTERM);
    QVERIFY(started.finished());
    QCOMPARE(started.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(started.process().exitCode(), 0);
    if (hostile == QLatin1String("data file")) {
        QVERIFY2(QFileInfo(program.dataFolder()).isFile(), "the file is left as it was");
        QVERIFY(started.errors().contains(QDir::toNativeSeparators(program.dataFolder())));
    }
}

// A normal start whose settings hold a value of the wrong type opens a message box
// once the store is open; SIGTERM closes it and the store shuts down cleanly.
void HostileStartTest::terminationInAStartUpMessageBox()
{
    const ProgramCopy program;
    QVERIFY(program.isValid());
    PrivateSessionBus session(program, 200);
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    writeFile(registryFile(session),
              R"({"format": "Tessaran registry 1", "keys": [{"path": "Software\\Vorkanth\\QZDTessaran\\3.0", "values": [)"
              R"({"name": "Country", "type": "REG_SZ", "data": "Russia"}, {"name": "ActData", "type": "REG_DWORD", "data": 1}, )"
              R"({"name": "Currency", "type": "REG_SZ", "data": "dollar"}, {"name": "Lang", "type": "REG_SZ", "data": "Russian"}]}]})");
    {
        Program started(program.executable(), session, {});
        QTRY_VERIFY2_WITH_TIMEOUT(started.errors().contains("Invalid data type for 'Currency'"),
                                  qPrintable(started.errors()), StartBoundMs);
        started.signal(SIGTERM);
        QVERIFY(started.finished());
        QCOMPARE(started.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(started.process().exitCode(), 0);
    }
    // Shut down cleanly: the next start finds nothing to recover.
    const QString log = program.dataFolder() + QStringLiteral("/server.log");
    const qint64 logged = QFileInfo(log).size();
    // The bus starts the program again for this client.
    QDBusConnection client = session.connectClient();
    const QDBusMessage reply = PrivateSessionBus::call(client, QStringLiteral("GetCurrencyListByField"), {"LetterCode"});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.seek(logged));
    const QByteArray notes = file.readAll();
    QVERIFY2(!notes.contains("crash recovery") && !notes.contains("was not shut down normally"), notes.constData());
    session.disconnectClient(client);
}

// The running instance is stopped (SIGSTOP) and never answers: the second start gives
// up after its deadline and says so, instead of waiting for ever.
void HostileStartTest::handOffToAStoppedInstance()
{
    const ProgramCopy program;
    QVERIFY(program.isValid());
    PrivateSessionBus session(program, 60000);
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        session.removeEnvironment(QLatin1String(name));
    QVERIFY2(session.start(), qPrintable(session.errorString()));
    QDBusConnection client = session.connectClient();
    QCOMPARE(PrivateSessionBus::call(client, QStringLiteral("GetCurrencyList")).type(), QDBusMessage::ReplyMessage);
    const qint64 server = session.serverProcess();
    QVERIFY(server > 0);
    QCOMPARE(::kill(pid_t(server), SIGSTOP), 0);
    Program second(program.executable(), session, {});
    const bool ended = second.finished();
    ::kill(pid_t(server), SIGCONT);
    QVERIFY2(ended, "the hand-off waited past its deadline");
    QCOMPARE(second.process().exitCode(), 1);
    QVERIFY2(second.errors().contains("The running Tessaran did not"), qPrintable(second.errors()));
    session.disconnectClient(client);
}

QTEST_GUILESS_MAIN(HostileStartTest)
#include "tst_hostile_start.moc"
