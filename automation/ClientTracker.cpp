/*
 * Keeps the set of bus clients that have called and watches each one for unregistration on the
 * bus, alongside one grace timer whose timeout emits released. A call stops the timer. The last
 * client leaving, or the hold ending, starts it again. So the server is released only after a full
 * quiet period with an empty set and no hold.
 */
#include "automation/ClientTracker.h"

#include <QDBusConnectionInterface>

ClientTracker::ClientTracker(const QDBusConnection &bus, std::chrono::milliseconds gracePeriod, Clock &clock,
                             QObject *parent)
    : QObject(parent), m_bus(bus), m_watcher(QString(), bus, QDBusServiceWatcher::WatchForUnregistration),
      m_gracePeriod(gracePeriod), m_grace(clock.makeTimer())
{
    connect(m_grace.get(), &ClockTimer::timeout, this, &ClientTracker::released);
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &ClientTracker::clientLeft);
}

std::chrono::milliseconds ClientTracker::configuredGracePeriod()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("TESSARAN_AUTOMATION_GRACE_MS", &ok);
    // Unset, unreadable or negative values fall back to 5000 ms, while zero is kept; for example
    // "-1" gives 5000 and "0" gives an immediate release once idle.
    return std::chrono::milliseconds(ok && value >= 0 ? value : 5000);
}

void ClientTracker::start()
{
    startGraceWhenIdle();
}

void ClientTracker::setHeld(bool held)
{
    m_held = held;
    if (held)
        m_grace->stop();
    else
        startGraceWhenIdle();
}

void ClientTracker::startGraceWhenIdle()
{
    if (m_clients.isEmpty() && !m_held)
        m_grace->start(m_gracePeriod);
}

void ClientTracker::clientCalled(const QString &client)
{
    // An empty sender name is ignored, and a client already in the set only updates the timer
    // below.
    if (!client.isEmpty() && !m_clients.contains(client)) {
        m_clients.insert(client);
        m_watcher.addWatchedService(client);
        // The client may have left before its call was read; the watch above is already
        // in place on the bus, so asking now misses no departure.
        if (!m_bus.interface()->isServiceRegistered(client).value())
            clientLeft(client);
    }
    // A client found already gone was removed again above, so the set may be empty here; the grace
    // period then restarts instead of being stopped.
    if (m_clients.isEmpty())
        startGraceWhenIdle();
    else
        m_grace->stop();
}

void ClientTracker::clientLeft(const QString &client)
{
    // remove answers false for a name that is not tracked, so a second departure of the same name
    // changes nothing.
    if (!m_clients.remove(client))
        return;
    m_watcher.removeWatchedService(client);
    startGraceWhenIdle();
}
