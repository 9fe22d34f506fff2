/*
 * Answers the latest rate of a currency pair on or before a day from in-memory histories, and
 * otherwise through the caller's single lookup. latest counts questions per pair and on the second
 * registers a Reading that readSlice fills in slices on the database thread's idle time, while
 * keepNow reads one whole. m_mutex guards all shared maps. A Reading stays live only while
 * m_reading maps its key to it, so replacing or dropping that entry stops its slices.
 */
#include "store/RateHistoryCache.h"

#include "store/DatabaseThread.h"
#include "store/EmbeddedConnection.h"
#include "platform/TessaranError.h"

#include <algorithm>
#include <climits>

namespace {

// Far more pairs than the catalogue's currencies make.
constexpr qsizetype MaxAskedPairs = 100000;
// The spacing of History's block index: blockFirstDays[1] is days[64].
constexpr qsizetype BlockSize = 64;

quint64 keyOf(int from, int to)
{
    // from fills the high 32 bits and to the low ones, e.g. (3, 7) gives 0x0000000300000007;
    // passing through quint32 keeps negative ids distinct.
    return (quint64(quint32(from)) << 32) | quint32(to);
}

} // namespace

RateHistoryCache::~RateHistoryCache()
{
    // Pending idle slices capture this, so they are cancelled before the members are destroyed.
    DatabaseThread::cancelIdleWork(this);
}

void RateHistoryCache::History::append(const Rate &rate)
{
    const qint32 day = qint32(rate.day.toJulianDay());
    // A size of 0, 64, 128 and so on before the push means the new day opens a block; days must
    // arrive ascending.
    if (days.size() % BlockSize == 0)
        blockFirstDays.push_back(day);
    days.push_back(day);
    rates.push_back(rate.rate);
}

std::optional<RateHistoryCache::Rate> RateHistoryCache::latestIn(const History &history, const QDate &day)
{
    const qint32 asked = qint32(day.toJulianDay());
    // The first block starting after the day is one past the block holding the answer; begin()
    // means the day precedes the whole history.
    const auto block = std::upper_bound(history.blockFirstDays.begin(), history.blockFirstDays.end(), asked);
    if (block == history.blockFirstDays.begin())
        return std::nullopt;
    const auto first = history.days.begin() + (block - history.blockFirstDays.begin() - 1) * BlockSize;
    const auto last = std::min(first + BlockSize, history.days.end());
    // Searches only one block, e.g. with 100 days and the asked day between days[64] and days[99]
    // it scans days[64..100). Of equal days the last is taken, and the index never drops below the
    // block start because that start is not after the asked day.
    const size_t index = size_t(std::upper_bound(first, last, asked) - history.days.begin()) - 1;
    return Rate{QDate::fromJulianDay(history.days[index]), history.rates[index]};
}

void RateHistoryCache::renew(quint64 generation)
{
    if (!m_generation.renew(generation))
        return;
    m_histories.clear();
    // Clearing m_reading stops every reading in flight at its next check.
    m_reading.clear();
    m_askedOnce.clear();
    m_withoutRoom.clear();
    m_rates = 0;
}

std::optional<RateHistoryCache::Rate> RateHistoryCache::latest(const EmbeddedConnection &connection, int from, int to,
                                                               const QDate &day,
                                                               const std::function<std::optional<Rate>()> &lookup,
                                                               const ReadAfter &read)
{
    const quint64 generation = connection.writeGeneration();
    const quint64 key = keyOf(from, to);
    std::shared_ptr<Reading> started;
    {
        const QMutexLocker lock(&m_mutex);
        renew(generation);
        const auto kept = m_histories.constFind(key);
        if (kept != m_histories.constEnd())
            return latestIn(*kept, day);
        // The first question of a pair only records it, the second starts a reading, and later
        // ones while it runs start nothing; the set is emptied whole once it reaches
        // MaxAskedPairs.
        if (!m_askedOnce.contains(key)) {
            if (m_askedOnce.size() >= MaxAskedPairs)
                m_askedOnce.clear();
            m_askedOnce.insert(key);
        } else if (!m_withoutRoom.contains(key) && !m_reading.contains(key)) {
            started = std::make_shared<Reading>(Reading{generation, read, QDate(), History()});
            m_reading.insert(key, started);
        }
    }
    if (started) {
        // The slices end when the reading is dropped (a write, a reading at once).
        const std::weak_ptr<Reading> reading = started;
        const EmbeddedConnection *source = &connection;
        // Each run reads one slice and yields true only while its reading is still registered and
        // more rates remain.
        DatabaseThread::runWhenIdle(this, [this, source, key, reading] {
            const std::shared_ptr<Reading> current = reading.lock();
            return current && readSlice(*source, key, current, false);
        });
    }
    // Even the question that starts a reading is answered by statement.
    return lookup();
}

void RateHistoryCache::keepNow(const EmbeddedConnection &connection, int from, int to, const ReadAfter &read)
{
    const quint64 generation = connection.writeGeneration();
    const quint64 key = keyOf(from, to);
    const auto reading = std::make_shared<Reading>(Reading{generation, read, QDate(), History()});
    {
        const QMutexLocker lock(&m_mutex);
        renew(generation);
        if (m_histories.contains(key) || m_withoutRoom.contains(key))
            return;
        // Takes the place of a reading in slices, whose slices then stop.
        m_reading.insert(key, reading);
    }
    // Reads on the calling thread, in one unbounded slice.
    readSlice(connection, key, reading, true);
}

bool RateHistoryCache::readSlice(const EmbeddedConnection &connection, quint64 key,
                                 const std::shared_ptr<Reading> &reading, bool whole)
{
    {
        const QMutexLocker lock(&m_mutex);
        // A reading replaced by keepNow or dropped by renew stops here.
        if (m_reading.value(key) != reading)
            return false;
    }
    try {
        int limit = whole ? INT_MAX : SliceRates;
        std::vector<Rate> rates = reading->read(reading->after, limit);
        // A slice of one day may cut that day short: that day is read whole at once.
        while (int(rates.size()) == limit && rates.front().day == rates.back().day) {
            limit *= 2;
            rates = reading->read(reading->after, limit);
        }
        const bool more = int(rates.size()) == limit;
        size_t complete = rates.size();
        if (more) {
            // The last day may go on in the next slice, which starts with it.
            const QDate lastDay = rates.back().day;
            // Drops the trailing rates of the last day: 64 rates ending with 3 of day D keep 61,
            // and the next read starts at D. The loop above guarantees an earlier day, so complete
            // stays above zero.
            while (rates[complete - 1].day == lastDay)
                --complete;
            reading->after = lastDay.addDays(-1);
        }
        for (size_t i = 0; i < complete; ++i)
            reading->history.append(rates[i]);

        const QMutexLocker lock(&m_mutex);
        if (m_reading.value(key) != reading)
            return false;
        const qsizetype size = qsizetype(reading->history.days.size());
        // A write since the reading began makes it stale, so it is not kept.
        if (!m_generation.keeps(reading->generation, connection.writeGeneration())) {
            m_reading.remove(key);
            return false;
        }
        // A full cache keeps what it holds: the pairs without room are asked by
        // statement, so no run of questions reads histories over and over.
        if (m_rates + size > m_maxRates) {
            m_reading.remove(key);
            if (m_withoutRoom.size() < MaxAskedPairs)
                m_withoutRoom.insert(key);
            return false;
        }
        if (more)
            return true;
        m_reading.remove(key);
        // Only finished histories count against m_maxRates.
        m_rates += size;
        m_histories.insert(key, std::move(reading->history));
        return false;
    } catch (const TessaranError &) {
        // The pair is asked by statement from now on, which reports a lasting failure to
        // its caller; the history only saves time.
        const QMutexLocker lock(&m_mutex);
        if (m_reading.value(key) == reading) {
            m_reading.remove(key);
            m_withoutRoom.insert(key);
        }
        return false;
    }
}
