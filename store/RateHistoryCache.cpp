#include "store/RateHistoryCache.h"

#include "store/EmbeddedConnection.h"

#include <algorithm>

namespace {

// Far more pairs than the catalogue's currencies make.
constexpr qsizetype MaxAskedPairs = 100000;
constexpr qsizetype BlockSize = 64;

quint64 keyOf(int from, int to)
{
    return (quint64(quint32(from)) << 32) | quint32(to);
}

} // namespace

std::optional<RateHistoryCache::Rate> RateHistoryCache::latestIn(const History &history, const QDate &day)
{
    const qint32 asked = qint32(day.toJulianDay());
    const auto block = std::upper_bound(history.blockFirstDays.begin(), history.blockFirstDays.end(), asked);
    if (block == history.blockFirstDays.begin())
        return std::nullopt;
    const auto first = history.days.begin() + (block - history.blockFirstDays.begin() - 1) * BlockSize;
    const auto last = std::min(first + BlockSize, history.days.end());
    const size_t index = size_t(std::upper_bound(first, last, asked) - history.days.begin()) - 1;
    return Rate{QDate::fromJulianDay(history.days[index]), history.rates[index]};
}

std::optional<RateHistoryCache::Rate> RateHistoryCache::latest(const EmbeddedConnection &connection, int from, int to,
                                                               const QDate &day,
                                                               const std::function<std::optional<Rate>()> &lookup,
                                                               const std::function<std::vector<Rate>()> &load)
{
    const quint64 generation = connection.writeGeneration();
    const quint64 key = keyOf(from, to);
    bool firstQuestion = false;
    bool useStatement = false;
    {
        const QMutexLocker lock(&m_mutex);
        if (m_generation.renew(generation)) {
            m_histories.clear();
            m_askedOnce.clear();
            m_withoutRoom.clear();
            m_rates = 0;
        }
        const auto kept = m_histories.constFind(key);
        if (kept != m_histories.constEnd())
            return latestIn(*kept, day);
        firstQuestion = !m_askedOnce.contains(key);
        if (firstQuestion) {
            if (m_askedOnce.size() >= MaxAskedPairs)
                m_askedOnce.clear();
            m_askedOnce.insert(key);
        }
        useStatement = firstQuestion || m_withoutRoom.contains(key);
    }
    // Read without the lock: the statements may wait for another caller's.
    if (useStatement)
        return lookup();
    History history;
    for (const Rate &rate : load()) {
        if (history.days.size() % BlockSize == 0)
            history.blockFirstDays.push_back(qint32(rate.day.toJulianDay()));
        history.days.push_back(qint32(rate.day.toJulianDay()));
        history.rates.push_back(rate.rate);
    }
    const std::optional<Rate> answer = latestIn(history, day);
    const QMutexLocker lock(&m_mutex);
    if (!m_generation.keeps(generation, connection.writeGeneration()) || m_histories.contains(key))
        return answer;
    // A full cache keeps what it holds: the pairs without room are asked by statement,
    // so no run of questions reads histories over and over.
    if (m_rates + qsizetype(history.days.size()) > m_maxRates) {
        if (m_withoutRoom.size() < MaxAskedPairs)
            m_withoutRoom.insert(key);
        return answer;
    }
    m_rates += qsizetype(history.days.size());
    m_histories.insert(key, std::move(history));
    return answer;
}
