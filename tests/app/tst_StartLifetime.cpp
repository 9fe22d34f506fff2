// How a start ends, as the program wires it: the window of a normal start holds the
// program whatever its clients do; an automation start ends when its clients release it,
// but not while its window is on screen. Real clients on a private bus, the grace period
// on a clock the test advances, so nothing waits real time to prove that nothing happened.
#include "app/StartLifetime.h"
#include "app/TerminationSignals.h"
#include "automation/ClientTracker.h"
#include "tests/support/ManualClock.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/WindowFixture.h"

#include <QApplication>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds Grace = 5s;

} // namespace

class StartLifetimeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void lastClientLeaving_data();
    void lastClientLeaving();

private:
    std::unique_ptr<PrivateSessionBus> m_session;
    QDBusConnection m_server{QString()};
    std::unique_ptr<WindowFixture> m_fixture;
};

void StartLifetimeTest::initTestCase()
{
    m_session = std::make_unique<PrivateSessionBus>(0);
    QVERIFY2(m_session->start(), qPrintable(m_session->errorString()));
    m_server = m_session->connectClient();
    QVERIFY(m_server.isConnected());
    m_fixture = std::make_unique<WindowFixture>();
}

void StartLifetimeTest::cleanup()
{
    m_fixture->window().hide();
}

void StartLifetimeTest::lastClientLeaving_data()
{
    QTest::addColumn<bool>("automation");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("endsWhenReleased");
    QTest::addColumn<bool>("endsWhenHidden");

    QTest::newRow("automation start") << true << false << true << true;
    QTest::newRow("automation start, window on screen") << true << true << false << true;
    QTest::newRow("normal start") << false << true << false << false;
}

void StartLifetimeTest::lastClientLeaving()
{
    QFETCH(bool, automation);
    QFETCH(bool, windowShown);
    QFETCH(bool, endsWhenReleased);
    QFETCH(bool, endsWhenHidden);

    TMainFrm &window = m_fixture->window();
    ManualClock clock;
    ClientTracker tracker(m_server, Grace, clock);
    TerminationSignals terminations;
    connectStartLifetime(automation, tracker, terminations, &window, *qApp);
    if (windowShown)
        window.show();
    tracker.start();

    QDBusConnection client = m_session->connectClient();
    const QString name = client.baseService();
    tracker.clientCalled(name);
    m_session->disconnectClient(client);
    QVERIFY(QTest::qWaitFor([&] { return !tracker.clients().contains(name); }, 60000));
    clock.advance(10 * Grace);
    QCOMPARE(terminations.hasEnded(), endsWhenReleased);

    window.hide();
    clock.advance(10 * Grace);
    QCOMPARE(terminations.hasEnded(), endsWhenHidden);
}

QTEST_MAIN(StartLifetimeTest)
#include "tst_StartLifetime.moc"
