// The lifetime of an automation start as the client tracker keeps it: real clients on a
// private bus, the grace period measured on a clock the test advances.
#include "automation/ClientTracker.h"
#include "tests/support/ManualClock.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The grace period of every tracker; the tests step the clock to just below it and exactly onto
// it.
constexpr std::chrono::milliseconds Grace = 5s;

} // namespace

// One private bus is shared. Each test builds its own ManualClock and tracker, so time passes only
// when the test calls advance.
class ClientTrackerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutClientsReleasedAfterTheGracePeriod();
    void heldUntilTheLastClientLeaves();
    void aCallWithinTheGracePeriodKeepsTheServer();
    void heldWhileTheWindowIsOnScreen();
    void aClientGoneBeforeItsCallWasReadDoesNotHold();

private:
    // Ends the client's connection and waits until the tracker has seen it leave the bus.
    bool leave(QDBusConnection &client, ClientTracker &tracker);

    std::unique_ptr<PrivateSessionBus> m_session;
    QDBusConnection m_server{QString()};
};

void ClientTrackerTest::initTestCase()
{
    // Built without a program copy: this bus only carries the test's own connections.
    m_session = std::make_unique<PrivateSessionBus>(0);
    QVERIFY2(m_session->start(), qPrintable(m_session->errorString()));
    // m_server is the connection each tracker uses to watch clients leave the bus.
    m_server = m_session->connectClient();
    QVERIFY(m_server.isConnected());
}

bool ClientTrackerTest::leave(QDBusConnection &client, ClientTracker &tracker)
{
    // The unique name is read before disconnecting, while the connection still holds it.
    const QString name = client.baseService();
    m_session->disconnectClient(client);
    // Waiting processes events, so the tracker can notice the departure; the result is false if
    // that takes more than 60 s.
    return QTest::qWaitFor([&] { return !tracker.clients().contains(name); }, 60000);
}

void ClientTrackerTest::withoutClientsReleasedAfterTheGracePeriod()
{
    ManualClock clock;
    ClientTracker tracker(m_server, Grace, clock);
    QSignalSpy released(&tracker, &ClientTracker::released);
    tracker.start();
    // Without any client the period runs from start: nothing at 4999 ms, one release at 5000 ms,
    // and no second release later.
    clock.advance(Grace - 1ms);
    QCOMPARE(released.count(), 0);
    clock.advance(1ms);
    QCOMPARE(released.count(), 1);
    clock.advance(10 * Grace);
    QCOMPARE(released.count(), 1);
}

void ClientTrackerTest::heldUntilTheLastClientLeaves()
{
    ManualClock clock;
    ClientTracker tracker(m_server, Grace, clock);
    QSignalSpy released(&tracker, &ClientTracker::released);
    tracker.start();
    QDBusConnection first = m_session->connectClient();
    QDBusConnection second = m_session->connectClient();
    tracker.clientCalled(first.baseService());
    tracker.clientCalled(second.baseService());
    // A second call from the same client adds no second entry, as the size check after the first
    // client leaves shows.
    tracker.clientCalled(first.baseService());
    clock.advance(10 * Grace);
    QCOMPARE(released.count(), 0);

    QVERIFY(leave(first, tracker));
    QCOMPARE(tracker.clients().size(), 1);
    clock.advance(10 * Grace);
    QVERIFY2(released.isEmpty(), "a client still holds the server");

    QVERIFY(leave(second, tracker));
    // The period counts from the last client's departure, not from the start.
    clock.advance(Grace - 1ms);
    QCOMPARE(released.count(), 0);
    clock.advance(1ms);
    QCOMPARE(released.count(), 1);
}

void ClientTrackerTest::aCallWithinTheGracePeriodKeepsTheServer()
{
    ManualClock clock;
    ClientTracker tracker(m_server, Grace, clock);
    QSignalSpy released(&tracker, &ClientTracker::released);
    tracker.start();
    clock.advance(Grace - 1ms);
    QDBusConnection client = m_session->connectClient();
    // A call at 4999 ms, one millisecond before the release, keeps the server for as long as the
    // client stays.
    tracker.clientCalled(client.baseService());
    clock.advance(10 * Grace);
    QCOMPARE(released.count(), 0);
    // The grace period starts anew when the client leaves.
    QVERIFY(leave(client, tracker));
    clock.advance(Grace - 1ms);
    QCOMPARE(released.count(), 0);
    clock.advance(1ms);
    QCOMPARE(released.count(), 1);
}

void ClientTrackerTest::heldWhileTheWindowIsOnScreen()
{
    ManualClock clock;
    ClientTracker tracker(m_server, Grace, clock);
    QSignalSpy released(&tracker, &ClientTracker::released);
    tracker.start();
    QDBusConnection client = m_session->connectClient();
    tracker.clientCalled(client.baseService());
    // While held, the server stays even with no client left.
    tracker.setHeld(true);
    QVERIFY(leave(client, tracker));
    clock.advance(10 * Grace);
    QVERIFY2(released.isEmpty(), "the window on screen holds the server");

    // Ending the hold starts a full period from this point.
    tracker.setHeld(false);
    clock.advance(Grace - 1ms);
    QCOMPARE(released.count(), 0);
    clock.advance(1ms);
    QCOMPARE(released.count(), 1);
}

void ClientTrackerTest::aClientGoneBeforeItsCallWasReadDoesNotHold()
{
    ManualClock clock;
    ClientTracker tracker(m_server, Grace, clock);
    QSignalSpy released(&tracker, &ClientTracker::released);
    tracker.start();
    QDBusConnection client = m_session->connectClient();
    const QString name = client.baseService();
    m_session->disconnectClient(client);
    // Waiting until the bus itself no longer knows the name makes the call below come from a
    // client that is already gone.
    QVERIFY(QTest::qWaitFor([&] { return !m_server.interface()->isServiceRegistered(name).value(); }, 60000));
    clock.advance(Grace - 1ms);
    tracker.clientCalled(name);
    // A name that has left the bus is not taken on as a client.
    QVERIFY(tracker.clients().isEmpty());
    // Its call still counts as one within the grace period.
    clock.advance(Grace - 1ms);
    QCOMPARE(released.count(), 0);
    clock.advance(1ms);
    QCOMPARE(released.count(), 1);
}

QTEST_GUILESS_MAIN(ClientTrackerTest)
#include "tst_ClientTracker.moc"
