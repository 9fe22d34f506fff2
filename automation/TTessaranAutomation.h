#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class AutomationWindow;
class Tdm;

// The automation server object: every member forwards to the data module and hands
// its answer on unchanged. It knows no transport, so the bus object and tests call it
// alike. Members throw TessaranError; the transport turns that into a failed call.
// The window's members (Visible, Devmode) reach the main window through the
// interface set on this object; a server without a display has no window.
class TTessaranAutomation
{
public:
    explicit TTessaranAutomation(Tdm &store);

    // Not owned; null while the process has no window.
    void setWindow(AutomationWindow *window) { m_window = window; }

    bool Visible() const;
    // Without a window, showing fails with an error saying why; hiding does nothing.
    void setVisible(bool value);
    bool Devmode() const;
    // Without a window, switching on fails (no key prompt can be shown).
    void setDevmode(bool value);

    QString GetCurrencyList();
    QString GetCountryList();
    QString GetNDSListByCountry(const QString &Country);
    QString GetMinimumWageListByCountry(const QString &Country);
    QString GetInflationIndexByCountry(const QString &Country);
    QString GetFederalFundsRateByCountry(const QString &Country);
    QString GetCurrencyListByField(const QString &Field);
    QString RefenceExecSql(const QString &SQL);
    QString GetExchangeRateList(const QString &Param1, const QString &Param2);
    QString GetLetterCodeBySpecName(const QString &FieldName, const QString &Name);
    // Param3: an OLE date serial; its fraction (the time of day) reaches the store.
    QString GetExchangeRateByDate(const QString &Param1, const QString &Param2, double Param3);
    // Many days of one pair in one call: each date answered as GetExchangeRateByDate
    // answers it; more than InterfaceTable::MaxDatesPerCall dates is an error.
    QStringList GetExchangeRatesByDates(const QString &incur, const QString &outcur, const QList<double> &dates);
    // The rates of a pair (names or letter codes, as GetExchangeRateByDate takes them)
    // from the first to the last day (yyyy-mm-dd) as CSV "for programs": a header
    // "Date,Value,Currency units", then a line per day, earliest first.
    QString ExportExchangeRates(const QString &incur, const QString &outcur, const QString &FirstDay,
                                const QString &LastDay);

    // Unattended update: the rates of the currency with this letter code in roubles from
    // the central bank, for the days given as yyyy-mm-dd; answers how many were stored.
    // Every progress report of the run reaches `progress`.
    unsigned UpdateExchangeRates(const QString &LetterCode, const QString &FirstDay, const QString &LastDay,
                                 const std::function<void(int Value, int Count)> &progress);
    // The same from the named source: "CBR" (the central bank, rates in roubles) or "ECB"
    // (the European Central Bank, rates against the euro).
    unsigned UpdateExchangeRatesFrom(const QString &Source, const QString &LetterCode, const QString &FirstDay,
                                     const QString &LastDay, const std::function<void(int Value, int Count)> &progress);

private:
    Tdm &m_store;
    AutomationWindow *m_window = nullptr;
};
