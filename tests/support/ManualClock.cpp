/*
 * Provides a test clock whose time moves only through advance(). Each timer it makes registers
 * itself in m_timers for its lifetime, and start() sets a deadline from the clock's current time.
 * advance() rings the due timers one at a time in deadline order, setting the clock to each
 * deadline just before its ring.
 */
#include "tests/support/ManualClock.h"

#include <algorithm>
#include <optional>

class ManualClock::Timer : public ClockTimer
{
public:
    explicit Timer(ManualClock &clock) : m_clock(clock) { m_clock.m_timers.append(this); }
    ~Timer() override { m_clock.m_timers.removeOne(this); }

    void start(std::chrono::milliseconds interval) override { m_deadline = m_clock.m_now + interval; }
    void stop() override { m_deadline.reset(); }

    std::optional<std::chrono::milliseconds> deadline() const { return m_deadline; }
    void ring()
    {
        // The deadline is cleared before the signal, so a slot may restart the timer, and each
        // start rings at most once.
        m_deadline.reset();
        emit timeout();
    }

private:
    ManualClock &m_clock;
    std::optional<std::chrono::milliseconds> m_deadline;
};

ManualClock::ManualClock() = default;

ManualClock::~ManualClock()
{
    if (!m_timers.isEmpty())
        qFatal("A timer of a ManualClock outlives its clock");
}

std::unique_ptr<ClockTimer> ManualClock::makeTimer()
{
    return std::make_unique<Timer>(*this);
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    const std::chrono::milliseconds end = m_now + step;
    // A timer that rings may start or stop others, so the next one due is looked up anew each time.
    for (;;) {
        Timer *next = nullptr;
        for (Timer *timer : std::as_const(m_timers)) {
            // The strict comparison keeps the earlier-listed timer when deadlines are equal.
            if (timer->deadline() && *timer->deadline() <= end && (!next || *timer->deadline() < *next->deadline()))
                next = timer;
        }
        if (!next)
            break;
        m_now = *next->deadline();
        next->ring();
    }
    // The clock still ends at now plus step when no timer falls due.
    m_now = end;
}
