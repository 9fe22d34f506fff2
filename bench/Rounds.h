#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

// A figure measured in repeated rounds: one round says little on a shared virtual
// machine, the spread of several says how far to trust it.
struct Spread
{
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// Microseconds per call in each round, after one warm-up round.
inline std::vector<double> microsecondsPerCallByRound(int rounds, int calls, const std::function<void(int)> &call)
{
    for (int i = 0; i < calls; ++i)
        call(i);
    std::vector<double> perRound;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            call(i);
        perRound.push_back(double(timer.nsecsElapsed()) / 1000.0 / calls);
    }
    return perRound;
}
