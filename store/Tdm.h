#pragma once

#include "platform/Currency.h"
#include "store/CurrencyCodeCache.h"
#include "store/RateHistoryCache.h"
#include "store/Selection.h"
#include "store/EmbeddedConnection.h"
#include "store/Query.h"
#include "store/SqlScript.h"
#include "store/StoreChange.h"

#include <QDate>
#include <QDateTime>

#include <future>
#include <QMutex>
#include <QObject>
#include <QHash>
#include <QString>
#include <QTimer>

#include <functional>

// The data module: owns the embedded connection, the script runner, the shared
// queries the grids show and every read and write of the reference data.
// Operations throw TessaranError with the database layer's message on failure.
//
// Every committed write is announced by changed(): the views reload what it touches
// instead of guessing who wrote. Writes inside a transaction are announced once it ends.
class Tdm : public QObject
{
    Q_OBJECT

public:
    explicit Tdm(QObject *parent = nullptr);
    ~Tdm() override;

    // Opens (on first use creates) the database and opens the shared queries. A failure
    // is kept: every later operation fails with it.
    void DataModuleCreate();
    // Starts opening a complete database on a thread of its own, so that the server
    // starts while the caller makes its window; DataModuleCreate then waits for it and
    // reports its failure (and makes a missing store itself). The destructor waits too.
    void openAhead();
    // Opens the store on the MariaDB server of the option files' [tessaran] group
    // instead of the embedded one; set before DataModuleCreate().
    void setServer(bool server) { MyEmbCon->setServer(server); }
    bool onServer() const { return MyEmbCon->onServer(); }
    void SetSettingConnect();
    void setCurrentConnecting(EmbeddedConnection *con);
    EmbeddedConnection *CurrentConnection() const { return m_currentConnection; }
    // What the opening found and mended (an unfinished creation, an incomplete store
    // moved aside), for the user; empty when nothing was.
    QString openNotice() const { return m_openNotice; }

    // Components, in the order the module declares them.
    EmbeddedConnection *const MyEmbCon;
    Query *const myqryCountry;
    SqlScript *const MyScript1;
    Query *const mqryCountryEx;
    Query *const mqryExchangeRate;
    Query *const mqryFederalFundsRate;
    Query *const mqryMinimumWage;
    Query *const mqryInflationIndex;
    Query *const mqryVAT;

    // What the shown lists follow; the only mover of the shared queries' parameters.
    Selection *selection() const { return m_selection; }

    // Runs free SQL through MyScript1, on a session of its own: nothing the script
    // leaves in its session reaches another caller, and statements that would change
    // the server for everyone are refused before any statement runs (see SqlScript). The
    // country list is reread afterwards, keeping the current country where it still
    // exists, since a script may add or rename countries; also when the script fails, as
    // the statements before the failure stay executed.
    void ExecuteScript(const QString &sql);

    // Flag icon of the current country as hexadecimal text, and back (the row must be
    // in insert or edit state).
    QString FlagIconToHex();
    void HexToFlagIcon(const QString &text);

    // Catalogue.
    bool CountryAvailable(const QString &guid);
    QString GetContryListByField(const QString &mField);
    QString GetCurrencyListByField(const QString &mField);
    QString GetCurrencyIDbyName(const QString &FieldName, const QString &Name);

    // Exchange rates.
    QString ExchangeRateAvailable(int mTo, int mFrom, const QDate &DayDate);
    void ExchangeRateAdd(int FromCurrency, int ToCurrency, Currency FromNumberUnits, Currency ToNumberUnits,
                         const QDate &DayDate, const QString &Source);
    void ExchangeRateEdit(const QString &ID, int FromCurrency, int ToCurrency, Currency FromNumberUnits,
                          Currency ToNumberUnits, const QDate &DayDate, const QString &Source);
    // Rates of one write of many: each is added, or overwrites the pair's rate of its day,
    // as ExchangeRateAdd and ExchangeRateEdit do; all in one turn of the database thread
    // and one transaction, so no statement of another caller runs between the first write
    // and the commit. A failure undoes the whole write and is thrown.
    struct ExchangeRateValue
    {
        int FromCurrency;
        int ToCurrency;
        Currency FromNumberUnits;
        Currency ToNumberUnits;
        QDate DayDate;
    };
    void ExchangeRatesStore(const QList<ExchangeRateValue> &rates, const QString &Source);
    QString GetCurrencyListByLID(const QString &LIDIn, const QString &LIDOut);
    // The rates of an import: written as ExchangeRatesStore writes a step, in steps, but
    // all in one transaction: a failure undoes every step and is thrown.
    void ExchangeRatesImport(const QList<ExchangeRateValue> &rates, const QString &Source);
    // The rates of a pair (letter codes or names, as GetExchangeRateByDate takes them)
    // between two days, earliest first; throws for a currency no one is named so.
    QList<ExchangeRateValue> ExchangeRatesBetween(const QString &incur, const QString &outcur, const QDate &first,
                                                  const QDate &last);
    // The numeric code of the currency with this letter code (exact case), 0 when none.
    int NumericCodeByLetter(const QString &LetterCode);
    // The letter code of the currency with this numeric code, "" when none.
    QString LetterCodeByNumeric(int NumericCode);
    QString GetExchangeRateByDate(const QString &incur, const QString &outcur, const QDateTime &nDate);
    // GetExchangeRateByDate's answer for each moment, in order; the pair's names are
    // resolved once, and a call of many days reads the pair's history at once.
    QStringList GetExchangeRatesByDates(const QString &incur, const QString &outcur, const QList<QDateTime> &dates);

    // Refinancing rate.
    void FederalFundsRateAdd(Currency mvalue, const QDate &DayDate, const QString &Source);
    void FederalFundsRateEdit(const QString &ID, Currency mvalue, const QDate &DayDate, const QString &Source);
    QString FederalFundsAvailable(const QDate &DayDate, const QString &countryID);
    QString GetFederalFundsRateListByCounrty(const QString &Country);

    // Inflation index.
    void InflationIndexAdd(Currency mvalue, const QDate &DayDate, const QString &Source);
    void InflationIndexEdit(const QString &ID, Currency mvalue, const QDate &DayDate, const QString &Source);
    QString InflationIndexAvailable(const QDate &DayDate, const QString &countryID);
    QString GetInflationIndexListByCounrty(const QString &Country);

    // Minimum wage: per month and per hour.
    void MinimumWageAdd(const QDate &DayDate, Currency mValue, Currency mValueInDay, const QString &Source);
    void MinimumWageEdit(const QString &id, const QDate &DayDate, Currency mValue, Currency mValueInDay,
                         const QString &Source);
    QString MinimumWageAvailable(const QDate &DayDate, const QString &countryID);
    QString GetMinimumWageListByCountry(const QString &Country);

    // Values of an import into a list of the selected country (the refinancing rate, the
    // inflation index, the minimum wage or VAT), all in one transaction: a value whose day
    // (for VAT: whose rate) the list has already rewrites that record, as a bank's update
    // rewrites a day's rate; the others are added. A failure undoes all and is thrown.
    struct IndicatorValue
    {
        QDate DayDate;
        Currency Value;           // the rate, index or wage per month
        Currency Second;          // the wage per hour
        QString Description;      // of a VAT rate
    };
    void IndicatorsImport(StoreChange::Table table, const QList<IndicatorValue> &values, const QString &Source);

    // VAT.
    void VATAdd(Currency mvalue, const QString &Description, const QString &Source);
    void VATEdit(const QString &ID, Currency mvalue, const QString &Description, const QString &Source);
    QString VATAvailable(Currency mvalue, const QString &countryID);
    QString GetNDSListByCountry(const QString &Country);

    // How many currency names are remembered now (bounded by CurrencyCodeCache::MaxEntries).
    int currencyCacheSize() const { return m_currencyCodes.size(); }

    // On a server: reads the change counter and announces the tables written since the
    // last read (by other programs too), dropping the kept rate histories and currency
    // names first; answers whether any moved. Run every PollInterval milliseconds while
    // the store is open on a server; a failure is thrown (and, from the timer, reported
    // by serverReachable()).
    bool pollChanges();
    static constexpr int PollInterval = 2000;

    // Country list file.
    void SaveCountryToXml(const QString &filename);
    void ReloadCountryFromXml(const QString &Filename, bool OnlyAdd);

    // The open connection; throws the failure that kept the store from opening.
    EmbeddedConnection *store();

signals:
    // A write was committed. Emitted on the thread that wrote or ended the transaction;
    // listeners on other threads receive it queued.
    void changed(const StoreChange &change);
    // The server stopped answering the change counter's read (with the message), or
    // answers again (with an empty one).
    void serverReachable(bool reachable, const QString &message);

private:
    // Announces a write now, or when the transaction it belongs to ends.
    void announce(const StoreChange &change);
    void announcePending();
    void announceWritesOf(Query *query, StoreChange::Table table);
    // Throws the failure that kept the store from opening, or that it is closed.
    void requireOpenStore() const;
    // The current row's country, for a record added to it; throws when there is none.
    QString countryOfNewRecord() const;
    QString countryList(StoreChange::Table kind, const QString &country, const QString &separator,
                        const std::function<QString(Query &)> &entry);

    QString currencyCode(const QString &nameOrCode);
    void RefreshCountryList();
    // Selects the store's database and brings it to this release's schema.
    void openDatabase();

    Selection *const m_selection;
    EmbeddedConnection *m_currentConnection = nullptr;
    QString m_openFailure;
    QString m_openNotice;
    CurrencyCodeCache m_currencyCodes;
    RateHistoryCache m_rateHistories;
    QTimer *const m_changePoll;
    QHash<QString, qint64> m_changeCounters;
    bool m_reachable = true;
    QMutex m_pendingLock;
    QList<StoreChange> m_pending;
    // Declared last, so that it is waited for first on destruction.
    std::future<void> m_opening;
};
