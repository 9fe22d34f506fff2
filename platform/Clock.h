#pragma once

#include <QObject>

#include <chrono>
#include <memory>

// A single-shot timer measured on a Clock: timeout() is emitted once its interval has
// passed on that clock since start().
class ClockTimer : public QObject
{
    Q_OBJECT

public:
    // Starts the interval anew, also while it is running.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;

signals:
    void timeout();
};

// The time the program's waits are measured in. The program runs on the system's clock;
// a test gives a clock of its own that it advances, so that a wait ends without real time
// passing and a test proves that nothing happened without waiting for it.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual std::unique_ptr<ClockTimer> makeTimer() = 0;

    // The system's monotonic clock; its timers are the event loop's.
    static Clock &system();
};
