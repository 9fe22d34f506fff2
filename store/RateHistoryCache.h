#pragma once

#include "store/CacheGeneration.h"
#include "platform/Currency.h"

#include <QDate>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

class EmbeddedConnection;

// The rates of the pairs that clients ask about again and again, day by day, kept until
// the next write through the connection: a spreadsheet that asks a few pairs for
// thousands of days is answered without a statement per cell. A pair is read whole only
// the second time it is asked, so a single question costs no more than one statement.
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
    // 16 MB of rates: a million, the whole of a store of 140 pairs over twenty years.
    static constexpr qsizetype DefaultMaxRates = 1000000;

    explicit RateHistoryCache(qsizetype maxRates = DefaultMaxRates) : m_maxRates(maxRates) {}

    // The latest rate of the pair not after the day, or none. Without a kept history,
    // `lookup` answers the first question of a pair and `load` reads its whole history
    // at the second: days ascending, and of equal days the one `lookup` would give last.
    std::optional<Rate> latest(const EmbeddedConnection &connection, int from, int to, const QDate &day,
                               const std::function<std::optional<Rate>()> &lookup,
                               const std::function<std::vector<Rate>()> &load);

private:
    const qsizetype m_maxRates;
    mutable QMutex m_mutex;
    CacheGeneration m_generation;
    // A pair's days apart from its rates, and every 64th day apart again: the search for
    // a day reads a few lines of memory, not a whole history's pages.
    struct History
    {
        std::vector<qint32> days;   // Julian day numbers, ascending
        std::vector<Currency> rates;
        std::vector<qint32> blockFirstDays;   // days[0], days[64], days[128], ...
    };
    static std::optional<Rate> latestIn(const History &history, const QDate &day);

    QHash<quint64, History> m_histories;
    QSet<quint64> m_askedOnce;
    QSet<quint64> m_withoutRoom;
    qsizetype m_rates = 0;
};
