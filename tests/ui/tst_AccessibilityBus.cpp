// The window as a screen reader reads it: the real program, started for the first time
// under a user's locale in a login session of its own with an accessibility bus
// (at-spi2-core) and a virtual display (Xvfb), is walked through that bus; every control
// that takes the focus has a name, in the language the locale chose.
#include "tests/support/PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// Where Debian's at-spi2-core puts the launcher of the accessibility bus.
QString busLauncher()
{
    for (const QString &path : {QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                                QStringLiteral("/usr/lib/at-spi2-core/at-spi-bus-launcher")}) {
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QString();
}

bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files)) {
        if (!QFile::copy(entry.absoluteFilePath(), to + u'/' + entry.fileName()))
            return false;
    }
    return true;
}

// A process of the test, ended when the test ends.
class Child : public QProcess
{
public:
    ~Child() override
    {
        if (state() != QProcess::NotRunning) {
            terminate();
            if (!waitForFinished(60000))
                kill();
        }
    }
};

constexpr int walkSeconds = 120;

} // namespace

class TestAccessibilityBus : public QObject
{
    Q_OBJECT

private slots:
    void everyControlHasAName_data();
    void everyControlHasAName();
};

void TestAccessibilityBus::everyControlHasAName_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("grid"); // the exchange rates' grid, named by its kind
    QTest::addColumn<QString>("searchDay"); // the quick search's day, named by its panel
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU.UTF-8") << QStringLiteral("Курс валюты") << QStringLiteral("Быстрый поиск");
    QTest::newRow("en_US") << QStringLiteral("en_US.UTF-8") << QStringLiteral("Exchange rate") << QStringLiteral("Quick search");
    QTest::newRow("de_DE") << QStringLiteral("de_DE.UTF-8") << QStringLiteral("Wechselkurs") << QStringLiteral("Schnellsuche");
}

void TestAccessibilityBus::everyControlHasAName()
{
    QFETCH(QString, locale);
    QFETCH(QString, grid);
    QFETCH(QString, searchDay);
    const QString launcher = busLauncher();
    QVERIFY2(!launcher.isEmpty(), "at-spi-bus-launcher of at-spi2-core is installed");

    ProgramCopy program;
    QVERIFY(program.isValid());
    const QString built = qEnvironmentVariable("TESSARAN_PROGRAM_DIR");
    QVERIFY(copyFolder(built + QStringLiteral("/langs"), program.folder() + QStringLiteral("/langs")));
    PrivateSessionBus session(5000);
    session.setVariable(QStringLiteral("LANG"), locale);
    session.setVariable(QStringLiteral("LC_ALL"), locale);
    QVERIFY2(session.start(), qPrintable(session.errorString()));

    // The accessibility bus of this session: the launcher owns org.a11y.Bus on the
    // session bus and hands its address to the program and to the reader.
    Child bus;
    bus.setProcessEnvironment(session.environment());
    bus.setProcessChannelMode(QProcess::ForwardedChannels);
    bus.start(launcher, {QStringLiteral("--launch-immediately")});
    QVERIFY2(bus.waitForStarted(), qPrintable(bus.errorString()));
    QDBusConnection client = session.connectClient();
    QVERIFY(QTest::qWaitFor([&] { return client.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); },
                            60000));

    // A display of its own: the offscreen platform has no accessibility bridge.
    Child display;
    display.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    QVERIFY2(display.waitForStarted(), qPrintable(display.errorString()));
    while (!display.canReadLine() && display.waitForReadyRead(60000)) {
    }
    const QString displayNumber = QString::fromLatin1(display.readLine()).trimmed();
    QVERIFY2(!displayNumber.isEmpty(), "Xvfb names its display");

    // A first start (no settings yet), with its accessibility on although no desktop asked for it.
    Child window;
    QProcessEnvironment environment = session.environment();
    environment.insert(QStringLiteral("DISPLAY"), u':' + displayNumber);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    window.setProcessEnvironment(environment);
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(program.executable(), {});
    QVERIFY2(window.waitForStarted(), qPrintable(window.errorString()));

    QProcess reader;
    reader.setProcessEnvironment(session.environment());
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's Python, the one python3-pyatspi is installed for.
    reader.start(QStringLiteral("/usr/bin/python3"), {qEnvironmentVariable("TESSARAN_SOURCE_DIR") + QStringLiteral("/tests/ui/accessibility_walk.py"),
                                             QFileInfo(program.executable()).fileName(), QString::number(walkSeconds)});
    QVERIFY2(reader.waitForFinished((walkSeconds + 60) * 1000), "the reader of the accessibility bus ended");
    const QString output = QString::fromUtf8(reader.readAllStandardOutput());
    QCOMPARE(reader.exitCode(), 0);

    QStringList unnamed, names;
    int controls = 0;
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        if (fields.value(0) == QLatin1String("controls"))
            controls = fields.value(1).toInt();
        if (fields.value(0) != QLatin1String("control"))
            continue;
        names << fields.value(2);
        if (fields.value(2).trimmed().isEmpty())
            unnamed << fields.value(1);
    }
    QVERIFY2(controls >= 10, qPrintable(output));
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("controls without a name: ") + unnamed.join(QStringLiteral(", "))
                                           + QStringLiteral("\n") + output));
    QVERIFY2(names.contains(grid), qPrintable(output));
    QVERIFY2(names.contains(searchDay), qPrintable(output));
}

QTEST_GUILESS_MAIN(TestAccessibilityBus)
#include "tst_AccessibilityBus.moc"
