/*
 * Each system timer wraps a single-shot QTimer that fires on the event loop. The clock is a
 * function-local static created on first use.
 */
#include "platform/Clock.h"

#include <QTimer>

namespace {

class SystemTimer : public ClockTimer
{
public:
    SystemTimer()
    {
        m_timer.setSingleShot(true);
        // Forwards the timer's signal directly as ClockTimer::timeout.
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }

    void start(std::chrono::milliseconds interval) override { m_timer.start(interval); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

class SystemClock : public Clock
{
public:
    std::unique_ptr<ClockTimer> makeTimer() override { return std::make_unique<SystemTimer>(); }
};

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}
