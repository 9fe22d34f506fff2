// When a pair's rates are read by statement, when and how its history is read and kept
// (in slices on the database thread's own time, or at once for a caller asking many
// days), and what a full cache does; with counted readers in place of the store's
// statements (a write emptying the cache is tested on the store, in tst_ExchangeRates).
#include "store/DatabaseThread.h"
#include "store/EmbeddedConnection.h"
#include "store/RateHistoryCache.h"

#include <QtTest>

#include <atomic>

class RateHistoryCacheTest : public QObject
{
    Q_OBJECT

    EmbeddedConnection connection;   // never opened: only its count of writes is read
    int lookups = 0;
    std::atomic<int> reads{0};   // the slices run on the database thread
    std::vector<RateHistoryCache::Rate> stored;

    // Every second day from 28 May 2010, the rate counting up.
    static std::vector<RateHistoryCache::Rate> history(int days)
    {
        std::vector<RateHistoryCache::Rate> rates;
        for (int i = 0; i < days; ++i)
            rates.push_back({QDate(2010, 5, 28).addDays(2 * i), Currency::fromUnits(10000 * (i + 1))});
        return rates;
    }

    // The stored rates as the single statement answers them: the last of the latest day.
    std::optional<RateHistoryCache::Rate> statement(const QDate &day) const
    {
        std::optional<RateHistoryCache::Rate> latest;
        for (const RateHistoryCache::Rate &rate : stored) {
            if (rate.day <= day)
                latest = rate;
        }
        return latest;
    }

    RateHistoryCache::ReadAfter reader()
    {
        return [this](const QDate &after, int limit) {
            ++reads;
            std::vector<RateHistoryCache::Rate> rates;
            for (const RateHistoryCache::Rate &rate : stored) {
                if ((!after.isValid() || rate.day > after) && int(rates.size()) < limit)
                    rates.push_back(rate);
            }
            return rates;
        };
    }

    // The pair's answer for the day, counting which reader gave it.
    std::optional<RateHistoryCache::Rate> ask(RateHistoryCache &cache, int to, const QDate &day)
    {
        return cache.latest(
            connection, 643, to, day,
            [&] {
                ++lookups;
                return statement(day);
            },
            reader());
    }

private slots:
    void init()
    {
        lookups = 0;
        reads = 0;
        stored = history(3);
    }

    // No question waits for a history: the second is answered by statement too, and the
    // history is read afterwards, in slices, on the database thread's own time.
    void secondQuestionStartsReadingInSlices()
    {
        stored = history(1000);
        RateHistoryCache cache;
        ask(cache, 840, QDate(2010, 5, 28));
        QCOMPARE(ask(cache, 840, QDate(2010, 5, 31))->rate, Currency::fromUnits(20000));
        QCOMPARE(lookups, 2);
        DatabaseThread::finishIdleWork(&cache);
        QVERIFY(reads.load() >= 1000 / RateHistoryCache::SliceRates);
        // Between two kept days, on them, before the first, after the last.
        for (int offset = -3; offset < 2010; offset += 1) {
            const QDate day = QDate(2010, 5, 28).addDays(offset);
            const auto answer = ask(cache, 840, day);
            const auto expected = statement(day);
            QCOMPARE(answer.has_value(), expected.has_value());
            if (expected) {
                QCOMPARE(answer->day, expected->day);
                QCOMPARE(answer->rate, expected->rate);
            }
        }
        QCOMPARE(lookups, 2);
    }

    // A day with more rates than a slice holds is read whole: its answer is its last
    // rate, as the statement gives it, and the days around it stay.
    void dayLongerThanASliceIsReadWhole()
    {
        stored = history(2);
        for (int i = 0; i < 3 * RateHistoryCache::SliceRates; ++i)
            stored.insert(stored.begin() + 1 + i, {QDate(2010, 5, 29), Currency::fromUnits(50000 + i)});
        RateHistoryCache cache;
        ask(cache, 840, QDate(2010, 5, 28));
        ask(cache, 840, QDate(2010, 5, 28));
        DatabaseThread::finishIdleWork(&cache);
        QCOMPARE(ask(cache, 840, QDate(2010, 5, 29))->rate, Currency::fromUnits(50000 + 3 * RateHistoryCache::SliceRates - 1));
        QCOMPARE(ask(cache, 840, QDate(2010, 5, 28))->rate, Currency::fromUnits(10000));
        QCOMPARE(ask(cache, 840, QDate(2010, 6, 1))->rate, Currency::fromUnits(20000));
        QCOMPARE(lookups, 2);
    }

    // A caller asking many days reads the history at once, in one read.
    void keepNowReadsAtOnce()
    {
        stored = history(1000);
        RateHistoryCache cache;
        cache.keepNow(connection, 643, 840, reader());
        QCOMPARE(reads.load(), 1);
        QCOMPARE(ask(cache, 840, QDate(2010, 5, 31))->rate, Currency::fromUnits(20000));
        QCOMPARE(lookups, 0);
    }

    // A full cache keeps what it holds, and a pair without room is asked by statement
    // rather than read again and again.
    void fullCacheAsksOtherPairsByStatement()
    {
        RateHistoryCache cache(4);
        ask(cache, 840, QDate(2010, 5, 28));
        ask(cache, 840, QDate(2010, 5, 28));
        DatabaseThread::finishIdleWork(&cache);
        ask(cache, 978, QDate(2010, 5, 28));
        ask(cache, 978, QDate(2010, 5, 31));
        DatabaseThread::finishIdleWork(&cache);
        QCOMPARE(reads.load(), 2);
        QCOMPARE(lookups, 4);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(ask(cache, 978, QDate(2010, 5, 31))->rate, Currency::fromUnits(20000));
        DatabaseThread::finishIdleWork(&cache);
        QCOMPARE(reads.load(), 2);
        QCOMPARE(lookups, 7);
        QCOMPARE(ask(cache, 840, QDate(2010, 6, 1))->rate, Currency::fromUnits(30000));
        QCOMPARE(reads.load(), 2);
        QCOMPARE(lookups, 7);
    }
};

QTEST_GUILESS_MAIN(RateHistoryCacheTest)
#include "tst_RateHistoryCache.moc"
