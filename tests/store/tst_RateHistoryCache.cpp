// When a pair's rates are read by statement, when its history is read and kept, and
// what a full cache does; with counted readers in place of the store's statements (a
// write emptying the cache is tested on the store, in tst_ExchangeRates).
#include "store/EmbeddedConnection.h"
#include "store/RateHistoryCache.h"

#include <QtTest>

class RateHistoryCacheTest : public QObject
{
    Q_OBJECT

    EmbeddedConnection connection;   // never opened: only its count of writes is read
    int lookups = 0;
    int loads = 0;

    static std::vector<RateHistoryCache::Rate> history(int days)
    {
        std::vector<RateHistoryCache::Rate> rates;
        for (int i = 0; i < days; ++i)
            rates.push_back({QDate(2010, 5, 28).addDays(2 * i), Currency::fromUnits(10000 * (i + 1))});
        return rates;
    }

    // The pair's answer for the day, counting which reader gave it.
    std::optional<RateHistoryCache::Rate> ask(RateHistoryCache &cache, int to, const QDate &day, int days = 3)
    {
        return cache.latest(
            connection, 643, to, day,
            [&]() -> std::optional<RateHistoryCache::Rate> {
                ++lookups;
                return history(days).front();
            },
            [&] {
                ++loads;
                return history(days);
            });
    }

private slots:
    void init()
    {
        lookups = loads = 0;
    }

    void secondQuestionReadsTheHistoryOnce()
    {
        RateHistoryCache cache;
        ask(cache, 840, QDate(2010, 5, 28));
        QCOMPARE(lookups, 1);
        QCOMPARE(loads, 0);
        // Between two kept days, before the first, after the last.
        QCOMPARE(ask(cache, 840, QDate(2010, 5, 31))->rate, Currency::fromUnits(20000));
        QCOMPARE(ask(cache, 840, QDate(2010, 5, 27)).has_value(), false);
        QCOMPARE(ask(cache, 840, QDate(2011, 1, 1))->day, QDate(2010, 6, 1));
        QCOMPARE(lookups, 1);
        QCOMPARE(loads, 1);
    }

    // A full cache keeps what it holds, and a pair without room is asked by statement
    // rather than read again and again.
    void fullCacheAsksOtherPairsByStatement()
    {
        RateHistoryCache cache(4);
        ask(cache, 840, QDate(2010, 5, 28));
        ask(cache, 840, QDate(2010, 5, 28));
        ask(cache, 978, QDate(2010, 5, 28));
        QCOMPARE(ask(cache, 978, QDate(2010, 5, 31))->rate, Currency::fromUnits(20000));
        QCOMPARE(loads, 2);
        QCOMPARE(lookups, 2);
        for (int i = 0; i < 3; ++i)
            ask(cache, 978, QDate(2010, 5, 31));
        QCOMPARE(loads, 2);
        QCOMPARE(lookups, 5);
        QCOMPARE(ask(cache, 840, QDate(2010, 6, 1))->rate, Currency::fromUnits(30000));
        QCOMPARE(loads, 2);
        QCOMPARE(lookups, 5);
    }
};

QTEST_GUILESS_MAIN(RateHistoryCacheTest)
#include "tst_RateHistoryCache.moc"
