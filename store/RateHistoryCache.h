#pragma once

#include "store/CacheGeneration.h"
#include "platform/Currency.h"

#include <QDate>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EmbeddedConnection;

// The rates of the pairs that clients ask about again and again, day by day, kept until
// the next write through the connection: a spreadsheet that asks a few pairs for
// thousands of days is answered without a statement per cell. No single question waits
// for a history: the first two questions of a pair are answered by statement, and the
// second starts reading the pair's history in slices on the database thread's own time
// (see DatabaseThread::runWhenIdle); until it is read, questions go by statement. A
// caller asking many days at once reads it at once instead (`keepNow`).
// Bounded in rates (a full cache keeps what it holds; other pairs are asked by
// statement) and safe to use on several threads; a history read while a write ran is
// not kept.
class RateHistoryCache
{
public:
    struct Rate
    {
        QDate day;
        Currency rate;
    };
    // Reads the pair's rates of the days after `after` (all when it is null): at most
    // `limit`, days ascending, and of equal days the one the single lookup gives last.
    using ReadAfter = std::function<std::vector<Rate>(const QDate &after, int limit)>;

    // 16 MB of rates: a million, the whole of a store of 140 pairs over twenty years.
    static constexpr qsizetype DefaultMaxRates = 1000000;
    // Rates per slice read on the database thread's own time: a caller arriving
    // meanwhile waits for one slice, a fraction of a bus round trip.
    static constexpr int SliceRates = 64;

    explicit RateHistoryCache(qsizetype maxRates = DefaultMaxRates) : m_maxRates(maxRates) {}
    ~RateHistoryCache();
    RateHistoryCache(const RateHistoryCache &) = delete;
    RateHistoryCache &operator=(const RateHistoryCache &) = delete;

    // The latest rate of the pair not after the day, or none: from the kept history, or
    // else from `lookup`, the single statement.
    std::optional<Rate> latest(const EmbeddedConnection &connection, int from, int to, const QDate &day,
                               const std::function<std::optional<Rate>()> &lookup, const ReadAfter &read);
    // Reads and keeps the pair's history now, unless it is kept or has no room.
    void keepNow(const EmbeddedConnection &connection, int from, int to, const ReadAfter &read);

private:
    // A pair's days apart from its rates, and every 64th day apart again: the search for
    // a day reads a few lines of memory, not a whole history's pages.
    struct History
    {
        std::vector<qint32> days;   // Julian day numbers, ascending
        std::vector<Currency> rates;
        std::vector<qint32> blockFirstDays;   // days[0], days[64], days[128], ...
        void append(const Rate &rate);
    };
    // A history being read, slice by slice, on the database thread only.
    struct Reading
    {
        quint64 generation;
        ReadAfter read;
        QDate after;
        History history;
    };
    static std::optional<Rate> latestIn(const History &history, const QDate &day);
    // Reads the next slice (or the rest, when `whole`); true while more remains.
    bool readSlice(const EmbeddedConnection &connection, quint64 key, const std::shared_ptr<Reading> &reading, bool whole);
    // Drops everything read before the connection's latest write. Locked.
    void renew(quint64 generation);

    const qsizetype m_maxRates;
    mutable QMutex m_mutex;
    CacheGeneration m_generation;
    QHash<quint64, History> m_histories;
    QHash<quint64, std::shared_ptr<Reading>> m_reading;
    QSet<quint64> m_askedOnce;
    QSet<quint64> m_withoutRoom;
    qsizetype m_rates = 0;
};
