// ManualClock (tessaran_test_clock): a Clock that stands still until the test advances it.
#pragma once

#include "platform/Clock.h"

#include <QList>

#include <chrono>
#include <memory>

// Its timers ring only in advance(), in the order of their deadlines, each at the moment
// it falls due; no real time passes and no event loop runs.
class ManualClock : public Clock
{
public:
    ManualClock();
    ~ManualClock() override;

    std::unique_ptr<ClockTimer> makeTimer() override;

    // Moves the time forward by `step`, ringing the timers that fall due on the way.
    void advance(std::chrono::milliseconds step);

private:
    class Timer;

    std::chrono::milliseconds m_now{0};
    QList<Timer *> m_timers;
};
