#pragma once

#include "platform/Clock.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QSet>

#include <chrono>

// The lifetime of an automation start: a client holds the server from its first call
// until it leaves the bus. When no client holds it and none has called within the
// grace period, the server is released. The grace period lets a shell that runs one
// client after another reuse the running server. It is measured on the clock given.
class ClientTracker : public QObject
{
    Q_OBJECT

public:
    ClientTracker(const QDBusConnection &bus, std::chrono::milliseconds gracePeriod, Clock &clock = Clock::system(),
                  QObject *parent = nullptr);

    // The grace period of the environment variable TESSARAN_AUTOMATION_GRACE_MS
    // (milliseconds), otherwise five seconds.
    static std::chrono::milliseconds configuredGracePeriod();

    // Starts the first grace period: a server that no client calls is released too.
    void start();

    // The unique bus names of the clients that hold the server now.
    const QSet<QString> &clients() const { return m_clients; }

public slots:
    void clientCalled(const QString &client);
    // While held (the window is on screen), the server is not released; the grace
    // period starts when the hold ends and no client holds the server.
    void setHeld(bool held);

signals:
    void released();

private:
    void clientLeft(const QString &client);
    void startGraceWhenIdle();

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    QSet<QString> m_clients;
    std::chrono::milliseconds m_gracePeriod;
    std::unique_ptr<ClockTimer> m_grace;
    bool m_held = false;
};
