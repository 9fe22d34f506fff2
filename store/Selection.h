#pragma once

#include "store/StoreChange.h"

#include <QObject>
#include <QString>

#include <functional>

class Query;
class Tdm;

// What the shown lists follow: the selected country, the second currency of the
// exchange rates and the active data kind. It alone sets the shared queries'
// parameters and reopens them, so a view subscribes to its signals instead of
// watching the queries for reopens it did not make.
//
// The selected country is not always the country list's current row: browsing the
// country list, importing it or adding a country moves that row. Operations that act
// for the selection put the row back first (alignCountryRow).
class Selection : public QObject
{
    Q_OBJECT

public:
    explicit Selection(Tdm &store);

    // Selects the country with this identifier (empty: none) and reopens the lists that
    // depend on it. A country the list lacks selects none.
    void selectCountry(const QString &countryId);
    // Selects the "to" currency of the exchange rates by numeric code and reopens them.
    void selectCurrency(int numericCode);
    // Makes a kind the active one; its list is reopened when its parameters no longer
    // are the selection's.
    void selectKind(StoreChange::Table kind);
    // Reopens a kind's list with the selection's parameters; the focus goes to the
    // record with this identifier where it still exists.
    void reopen(StoreChange::Table kind, const QString &focusId = QString());
    // Moves the country list's current row back onto the selected country.
    void alignCountryRow();

    // Runs a change of the country list (a reread, a rebuild of what shows it) and puts
    // the current row back on the country it was on, where that still exists.
    void keepingRow(const std::function<void()> &change);

    bool hasCountry() const { return !m_countryId.isEmpty(); }
    QString countryId() const { return m_countryId; }
    // The selected country's currency code (the "from" currency of the rates), 0 when none.
    int countryCurrency() const;
    int currency() const { return m_currency; }
    StoreChange::Table kind() const { return m_kind; }

    // The country list's current row: its identifier, numeric currency code and
    // international name (empty or 0 without a current row).
    QString rowCountryId() const;
    int rowCountryCurrency() const;
    QString rowCountryName() const;
    // The identifier of the country with this international name (letter case counts),
    // empty when there is none; the current row stays.
    QString countryIdNamed(const QString &internationalName) const;

    // Reads a kind's records of a country for a list request. While a country is
    // selected the shown lists stay on it and the records are read by a query of their
    // own; with none selected the named country becomes the current row and the kind's
    // list holds its records, as list requests always left them.
    void readList(StoreChange::Table kind, const QString &countryId, const std::function<void(Query &)> &read);

    // The shared query of a kind (the country list for Countries).
    Query *query(StoreChange::Table kind) const;
    // Whether a committed write may have changed what a kind's list shows now.
    bool touches(StoreChange::Table kind, const StoreChange &change) const;

signals:
    void countryChanged(const QString &countryId);
    void currencyChanged(int numericCode);
    void kindChanged(StoreChange::Table kind);
    // A kind's list was reopened with the selection's parameters.
    void listReopened(StoreChange::Table kind);

private:
    // Opens the kind's list for the selection; true when it was reopened.
    bool follow(StoreChange::Table kind, bool always);
    QString rowText(const QString &column) const;

    Tdm &m_store;
    QString m_countryId;
    int m_currency = 0;
    StoreChange::Table m_kind = StoreChange::Table::ExchangeRates;
};
