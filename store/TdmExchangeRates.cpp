#include "store/Tdm.h"

#include "store/ConflictRetry.h"
#include "store/DatabaseError.h"
#include "store/DatabaseThread.h"
#include "store/EmbeddedConnection.h"
#include "store/OneOffQuery.h"
#include "platform/RecordId.h"
#include "store/RowWriter.h"
#include "store/ServerValue.h"
#include "platform/ShortDate.h"
#include "platform/TessaranError.h"
#include "store/WriteBatch.h"

#include <QHash>

#include <algorithm>

#include <mysqld_error.h>

namespace {

// The rate of a row per unit of its nominal, as the window shows it; a row with no
// units reads as 0.
Currency rateOf(Query &query)
{
    return query.FieldByName(QStringLiteral("FromNumberUnits"))
        .AsCurrency()
        .per(query.FieldByName(QStringLiteral("ToNumberUnits")).AsCurrency());
}

} // namespace

QString Tdm::ExchangeRateAvailable(int mTo, int mFrom, const QDate &DayDate)
{
    return OneOffQuery::firstText(
        store(),
        QStringLiteral("Select id from tblExchangeRate where (FromCurrency=:from) and (ToCurrency=:to) "
                       "and (DayDate=:par1) LIMIT 1"),
        {{QStringLiteral("from"), mFrom}, {QStringLiteral("to"), mTo}, {QStringLiteral("par1"), DayDate}},
        QStringLiteral("id"));
}

namespace {

RowWriter::Values exchangeRateValues(int FromCurrency, int ToCurrency, Currency FromNumberUnits,
                                    Currency ToNumberUnits, const QDate &DayDate, const QString &Source)
{
    return {{QStringLiteral("FromCurrency"), FromCurrency},
            {QStringLiteral("ToCurrency"), ToCurrency},
            {QStringLiteral("FromNumberUnits"), QVariant::fromValue(FromNumberUnits)},
            {QStringLiteral("ToNumberUnits"), QVariant::fromValue(ToNumberUnits)},
            {QStringLiteral("DayDate"), DayDate},
            {QStringLiteral("Source"), Source},
            {QStringLiteral("DateEdit"), QDateTime::currentDateTime()}};
}

// A rate's values in the order of storeRates()'s columns.
void addRateValues(QVariantList &values, const QString &id, int FromCurrency, int ToCurrency, Currency FromNumberUnits,
                   Currency ToNumberUnits, const QDate &DayDate, const QString &source, const QString &edited)
{
    values << id << FromCurrency << ToCurrency << QVariant::fromValue(FromNumberUnits)
           << QVariant::fromValue(ToNumberUnits) << DayDate << source << edited;
}

// Rates given as values of (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits,
// DayDate, Source, DateEdit), eight a rate: each is added, or rewrites the rate its pair
// holds for its day. Two writers of one day (two programs on one server) thus never
// double it, and the row keeps its identifier. The rates go in blocks of 500, the rest
// one by one, through two statements the server parses once for the connection: parsing
// a statement of many rows' values costs as much as writing them. A kept statement holds
// its parsed form (5.4 MB for 1,000 rows, half that for 500); blocks of 100 made an import 10-20%
// slower, blocks of 1,000 no faster.
void storeRates(EmbeddedConnection *connection, const QVariantList &values)
{
    constexpr qsizetype Columns = 8;
    constexpr qsizetype Block = 500;
    const auto statement = [](qsizetype rows) {
        QStringList marks(rows, QStringLiteral("(?,?,?,?,?,?,?,?)"));
        return QStringLiteral("INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, "
                              "ToNumberUnits, DayDate, Source, DateEdit) VALUES %1 ON DUPLICATE KEY UPDATE "
                              "FromNumberUnits = VALUES(FromNumberUnits), ToNumberUnits = VALUES(ToNumberUnits), "
                              "Source = VALUES(Source), DateEdit = VALUES(DateEdit)")
            .arg(marks.join(QLatin1Char(',')));
    };
    static const QString block = statement(Block);
    static const QString single = statement(1);
    qsizetype at = 0;
    for (; values.size() - at >= Block * Columns; at += Block * Columns)
        connection->executePrepared(block, values.mid(at, Block * Columns));
    for (; at < values.size(); at += Columns)
        connection->executePrepared(single, values.mid(at, Columns));
}

// The rows these pairs hold already for these days, by pair and day. A rewrite names its
// row, so that the server finds the duplicate by the primary key and changes the row in
// place, rather than adding a row, meeting the day's unique key and undoing the addition
// (an order of magnitude slower per value). Another writer's row made in between still
// meets the unique key and is rewritten.
QHash<QPair<int, int>, QHash<QDate, QString>> storedRowsOf(EmbeddedConnection *connection,
                                                          const QHash<QPair<int, int>, QHash<QDate, qsizetype>> &days)
{
    QHash<QPair<int, int>, QHash<QDate, QString>> stored;
    for (auto pair = days.cbegin(); pair != days.cend(); ++pair) {
        const QList<QDate> wanted = pair.value().keys();
        const auto [first, last] = std::minmax_element(wanted.cbegin(), wanted.cend());
        const auto rows = OneOffQuery::open(
            connection,
            QStringLiteral("SELECT id, DayDate FROM tblexchangerate WHERE FromCurrency = :from AND ToCurrency = :to "
                           "AND DayDate BETWEEN :first AND :last"),
            {{QStringLiteral("from"), pair.key().first},
             {QStringLiteral("to"), pair.key().second},
             {QStringLiteral("first"), *first},
             {QStringLiteral("last"), *last}});
        const Field id = rows->FieldByName(QStringLiteral("id"));
        const Field day = rows->FieldByName(QStringLiteral("DayDate"));
        for (rows->First(); !rows->Eof(); rows->Next())
            stored[pair.key()].insert(day.AsDate(), id.AsString());
    }
    return stored;
}

} // namespace

void Tdm::ExchangeRateAdd(int FromCurrency, int ToCurrency, Currency FromNumberUnits, Currency ToNumberUnits,
                          const QDate &DayDate, const QString &Source)
{
    EmbeddedConnection *const connection = store();
    QVariantList values;
    addRateValues(values, NewRecordID(), FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate, Source,
                  ServerValue::momentText(QDateTime::currentDateTime()));
    storeRates(connection, values);
    announce(StoreChange::rates(FromCurrency, ToCurrency));
}

void Tdm::ExchangeRateEdit(const QString &ID, int FromCurrency, int ToCurrency, Currency FromNumberUnits,
                           Currency ToNumberUnits, const QDate &DayDate, const QString &Source)
{
    try {
        RowWriter::update(store(), QStringLiteral("tblexchangerate"), QStringLiteral("id"), ID,
                          exchangeRateValues(FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate, Source));
    } catch (const DatabaseError &error) {
        if (error.code() != ER_DUP_ENTRY)
            throw;
        throw TessaranError(QStringLiteral("The currency pair %1/%2 has a rate for %3 already: edit that rate instead")
                                .arg(FromCurrency)
                                .arg(ToCurrency)
                                .arg(ShortDateText(DayDate)));
    }
    // The row may have belonged to another pair before.
    announce(StoreChange::rates(0, 0));
}

void Tdm::ExchangeRatesStore(const QList<ExchangeRateValue> &rates, const QString &Source)
{
    if (rates.isEmpty())
        return;
    EmbeddedConnection *connection = store();
    // A step that lost a conflict with another writer was undone whole: written again.
    ConflictRetry::run(*connection, [&] { DatabaseThread::run([&] {
        WriteBatch batch(connection);
        try {
            const QString edited = ServerValue::momentText(QDateTime::currentDateTime());
            // A day given twice in a step is written once, with its last value, as a second
            // write of the day would have rewritten the first.
            QHash<QPair<int, int>, QHash<QDate, qsizetype>> lastOf;
            QList<QPair<int, int>> pairs;
            for (qsizetype i = 0; i < rates.size(); ++i) {
                const QPair<int, int> pair{rates[i].FromCurrency, rates[i].ToCurrency};
                if (!lastOf.contains(pair))
                    pairs << pair;
                lastOf[pair].insert(rates[i].DayDate, i);
            }
            const QHash<QPair<int, int>, QHash<QDate, QString>> stored = storedRowsOf(connection, lastOf);
            QVariantList values;
            values.reserve(rates.size() * 8);
            for (qsizetype i = 0; i < rates.size(); ++i) {
                const ExchangeRateValue &rate = rates[i];
                const QPair<int, int> pair{rate.FromCurrency, rate.ToCurrency};
                if (lastOf.value(pair).value(rate.DayDate) != i)
                    continue;
                const QString id = stored.value(pair).value(rate.DayDate);
                addRateValues(values, id.isEmpty() ? NewRecordID() : id, rate.FromCurrency, rate.ToCurrency,
                              rate.FromNumberUnits, rate.ToNumberUnits, rate.DayDate, Source, edited);
            }
            storeRates(connection, values);
            for (const QPair<int, int> &pair : pairs)
                announce(StoreChange::rates(pair.first, pair.second));
            batch.commit();
        } catch (const TessaranError &) {
            batch.rollback();
            throw;
        }
    }); });
}

int Tdm::NumericCodeByLetter(const QString &LetterCode)
{
    return OneOffQuery::firstText(store(),
                                  QStringLiteral("SELECT \tNumericCode FROM tblcurrency Where (NumericCode>0) AND "
                                                 "(LetterCode = BINARY :code) group by LetterCode LIMIT 1"),
                                  {{QStringLiteral("code"), LetterCode}}, QStringLiteral("NumericCode"))
        .toInt();
}

QString Tdm::LetterCodeByNumeric(int NumericCode)
{
    return OneOffQuery::firstText(store(),
                                  QStringLiteral("SELECT LetterCode FROM tblcurrency WHERE NumericCode = :code "
                                                 "ORDER BY LetterCode LIMIT 1"),
                                  {{QStringLiteral("code"), NumericCode}}, QStringLiteral("LetterCode"));
}

QString Tdm::GetCurrencyListByLID(const QString &LIDIn, const QString &LIDOut)
{
    const int from = NumericCodeByLetter(LIDIn);
    const int to = NumericCodeByLetter(LIDOut);
    // An unknown letter code has no history (rather than another pair's).
    if (from == 0 || to == 0)
        return QStringLiteral(";");

    const auto rates = OneOffQuery::open(
        store(),
        QStringLiteral("SELECT FromNumberUnits, ToNumberUnits,\tDayDate  FROM tblexchangerate "
                       "where (FromCurrency=:from) and (ToCurrency=:to) ORDER BY DayDate ASC"),
        {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}});
    if (rates->IsEmpty())
        return QStringLiteral(";");
    const Field day = rates->FieldByName(QStringLiteral("DayDate"));
    QString result;
    for (rates->First(); !rates->Eof(); rates->Next())
        result += QLatin1Char(';') + day.AsString() + QLatin1Char('=') + rateOf(*rates).toShortText();
    return result;
}

QString Tdm::currencyCode(const QString &nameOrCode)
{
    return m_currencyCodes.codeOf(*store(), nameOrCode, [&] {
        // The lowest letter code among the matches, as grouping by letter code would give.
        return OneOffQuery::firstText(
            store(),
            QStringLiteral("SELECT NumericCode FROM tblcurrency WHERE ((NumericCode>0) AND ((Currency_International=:name) OR "
                           "(CurrencyShrt_International=:name) OR (LetterCode=:name) OR (Currency_National=:name) OR "
                           "(CurrencyShrt_National=:name) )) ORDER BY LetterCode LIMIT 1"),
            {{QStringLiteral("name"), nameOrCode}}, QStringLiteral("NumericCode"));
    });
}

QString Tdm::GetExchangeRateByDate(const QString &incur, const QString &outcur, const QDateTime &nDate)
{
    return GetExchangeRatesByDates(incur, outcur, {nDate}).constFirst();
}

QStringList Tdm::GetExchangeRatesByDates(const QString &incur, const QString &outcur, const QList<QDateTime> &dates)
{
    // From this many days on, one read of the pair's history costs less than a
    // statement per day.
    constexpr qsizetype ManyDays = 64;
    EmbeddedConnection *connection = store();
    const QString from = currencyCode(incur);
    if (from.isEmpty())
        return QStringList(dates.size(), QStringLiteral("F1"));
    const QString to = currencyCode(outcur);
    if (to.isEmpty())
        return QStringList(dates.size(), QStringLiteral("F2"));

    const int fromCode = from.toInt();
    const int toCode = to.toInt();
    const QVariantHash pair{{QStringLiteral("from"), fromCode}, {QStringLiteral("to"), toCode}};
    const auto rateOfRow = [](Query &rows) {
        return RateHistoryCache::Rate{rows.FieldByName(QStringLiteral("DayDate")).AsDate(), rateOf(rows)};
    };
    // Kept by the cache for slices read later: holds no reference to this call.
    const RateHistoryCache::ReadAfter read = [connection, pair, rateOfRow](const QDate &after, int limit) {
        QVariantHash params = pair;
        if (after.isValid())
            params.insert(QStringLiteral("after"), after);
        const auto rows = OneOffQuery::openPrepared(
            connection,
            QStringLiteral("SELECT FromNumberUnits, ToNumberUnits, DayDate FROM tblexchangerate "
                           "WHERE FromCurrency=:from AND ToCurrency=:to AND DayDate IS NOT NULL%1 "
                           "ORDER BY DayDate, FromNumberUnits, ToNumberUnits LIMIT %2")
                .arg(after.isValid() ? QStringLiteral(" AND DayDate>:after") : QString())
                .arg(limit),
            params);
        std::vector<RateHistoryCache::Rate> history;
        history.reserve(size_t(rows->RecordCount()));
        for (rows->First(); !rows->Eof(); rows->Next())
            history.push_back(rateOfRow(*rows));
        return history;
    };
    if (dates.size() >= ManyDays)
        m_rateHistories.keepNow(*connection, fromCode, toCode, read);

    QStringList answers;
    answers.reserve(dates.size());
    for (const QDateTime &nDate : dates) {
        const std::optional<RateHistoryCache::Rate> found = m_rateHistories.latest(
            *connection, fromCode, toCode, nDate.date(),
            [&]() -> std::optional<RateHistoryCache::Rate> {
                // The latest day not after the requested one, straight from the
                // pair-and-day index; of rates of one day, the last in the index.
                QVariantHash params = pair;
                params.insert(QStringLiteral("par1"), nDate.date());
                const auto latest = OneOffQuery::openPrepared(
                    connection,
                    QStringLiteral("SELECT FromNumberUnits, ToNumberUnits,\tDayDate  FROM tblexchangerate "
                                   "where (FromCurrency=:from) and (ToCurrency=:to) and  (DayDate<=:par1) "
                                   "ORDER BY DayDate DESC, FromNumberUnits DESC, ToNumberUnits DESC LIMIT 1"),
                    params);
                if (latest->IsEmpty())
                    return std::nullopt;
                return rateOfRow(*latest);
            },
            read);
        if (!found) {
            answers << QStringLiteral("F3");
            continue;
        }
        const QDate day = found->day;
        const QString rate = found->rate.toFixed4Text();
        // Current when asked for the day's first moment (midnight, or its first hour where
        // the clocks skip midnight); the day's start is looked up only for a later time.
        const QTime asked = nDate.time();
        if (day == nDate.date() && (asked == QTime(0, 0) || asked <= day.startOfDay().time()))
            answers << QStringLiteral("C:") + rate;
        else
            answers << QStringLiteral("N:") + ShortDateText(day) + QLatin1Char('=') + rate;
    }
    return answers;
}

QList<Tdm::ExchangeRateValue> Tdm::ExchangeRatesBetween(const QString &incur, const QString &outcur, const QDate &first,
                                                        const QDate &last)
{
    EmbeddedConnection *connection = store();
    const auto codeOf = [this](const QString &name) {
        const QString code = currencyCode(name);
        if (code.isEmpty())
            throw TessaranError(QStringLiteral("No currency has the name or letter code \"%1\"").arg(name));
        return code.toInt();
    };
    const int from = codeOf(incur);
    const int to = codeOf(outcur);
    const auto rows = OneOffQuery::open(
        connection,
        QStringLiteral("SELECT FromNumberUnits, ToNumberUnits, DayDate FROM tblexchangerate WHERE FromCurrency=:from "
                       "AND ToCurrency=:to AND DayDate BETWEEN :first AND :last ORDER BY DayDate, FromNumberUnits, "
                       "ToNumberUnits"),
        {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}, {QStringLiteral("first"), first},
         {QStringLiteral("last"), last}});
    const Field fromUnits = rows->FieldByName(QStringLiteral("FromNumberUnits"));
    const Field toUnits = rows->FieldByName(QStringLiteral("ToNumberUnits"));
    const Field day = rows->FieldByName(QStringLiteral("DayDate"));
    QList<ExchangeRateValue> rates;
    rates.reserve(rows->RecordCount());
    for (rows->First(); !rows->Eof(); rows->Next())
        rates << ExchangeRateValue{from, to, fromUnits.AsCurrency(), toUnits.AsCurrency(), day.AsDate()};
    return rates;
}
