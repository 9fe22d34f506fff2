/*
 * Keeps the selected country, the exchange rates' second currency and the active kind, and reopens
 * the store's shared queries with those values as parameters. DataKind says which parameters a
 * kind's query takes: none, a country, or the country's currency plus the selected currency.
 * follow compares an open query's parameters with the selection, reopens only on a difference
 * unless forced, and then emits listReopened. The country list's current row can drift from the
 * selection, so alignCountryRow moves it back before acting and keepingRow restores it after a
 * change. Change signals are emitted only after the state and lists are updated.
 */
#include "store/Selection.h"

#include "store/DataKind.h"
#include "store/Query.h"
#include "store/Tdm.h"

namespace {

const QString Id = QStringLiteral("ID");
const QString NumericCode = QStringLiteral("NumericCode");

} // namespace

// Parented to the store, so Qt destroys it with the store.
Selection::Selection(Tdm &store)
    : QObject(&store), m_store(store)
{
    setObjectName(QStringLiteral("Selection"));
}

// Reads, off the store, the query member that DataKind gives for the kind.
Query *Selection::query(StoreChange::Table kind) const
{
    return m_store.*(DataKind::of(kind).query);
}

void Selection::selectCountry(const QString &countryId)
{
    Query *countries = m_store.myqryCountry;
    // An empty or unknown id gives row -1 and selects none; the list's row moves only for a
    // country that is found.
    const int row = countryId.isEmpty() ? -1 : countries->findRow(Id, countryId);
    const QString chosen = row < 0 ? QString() : countryId;
    if (row >= 0)
        countries->setRecNo(row);
    const bool changed = chosen != m_countryId;
    m_countryId = chosen;
    // The currency list leaves out the country's own currency.
    Query *currencies = m_store.mqryCountryEx;
    // Reopened on every call, even for the same country, with 0 as the currency when none is
    // selected.
    currencies->Close();
    currencies->setParam(DataKind::CurrencyParameter, countryCurrency());
    currencies->Open();
    // Every kind with parameters is forced to reopen, since its country or "from" currency may
    // have changed.
    for (const DataKind &kind : DataKind::all())
        if (kind.parameter != DataKind::Parameter::None)
            follow(kind.table, true);
    // Emitted after the lists are reopened, so receivers see lists that already match the new
    // country.
    if (changed)
        emit countryChanged(m_countryId);
}

void Selection::selectCurrency(int numericCode)
{
    const bool changed = numericCode != m_currency;
    m_currency = numericCode;
    // Forced even when the code is unchanged.
    follow(StoreChange::Table::ExchangeRates, true);
    if (changed)
        emit currencyChanged(m_currency);
}

void Selection::selectKind(StoreChange::Table kind)
{
    alignCountryRow();
    const bool changed = kind != m_kind;
    m_kind = kind;
    // Not forced: the list reopens only when its parameters differ from the selection.
    follow(kind, false);
    if (changed)
        emit kindChanged(kind);
}

void Selection::reopen(StoreChange::Table kind, const QString &focusId)
{
    alignCountryRow();
    Query *list = query(kind);
    if (DataKind::of(kind).parameter == DataKind::Parameter::None) {
        list->Reopen();
        // Aligned again because the reread may move the country list's row when the kind is
        // Countries.
        alignCountryRow();
        emit listReopened(kind);
    } else {
        follow(kind, true);
    }
    if (!focusId.isEmpty())
        list->Locate(list->fieldIndex(QStringLiteral("id")) >= 0 ? QStringLiteral("id") : Id, focusId);
}

bool Selection::follow(StoreChange::Table kind, bool always)
{
    Query *list = query(kind);
    switch (DataKind::of(kind).parameter) {
    case DataKind::Parameter::None:
        return false;
    case DataKind::Parameter::CountryAndCurrency:
        // Skips the reopen when the open list already holds the selection's "from" and "to"
        // currencies.
        if (!always && list->Active() && list->param(DataKind::FromCurrencyParameter).toInt() == countryCurrency()
            && list->param(DataKind::CurrencyParameter).toInt() == m_currency)
            return false;
        list->Close();
        list->setParam(DataKind::FromCurrencyParameter, countryCurrency());
        list->setParam(DataKind::CurrencyParameter, m_currency);
        list->Open();
        break;
    case DataKind::Parameter::Country:
        if (!always && list->Active() && list->param(DataKind::CountryParameter).toString() == m_countryId)
            return false;
        list->Close();
        list->setParam(DataKind::CountryParameter, m_countryId);
        list->Open();
        break;
    }
    // Reached only after a reopen; the None case returned above.
    emit listReopened(kind);
    return true;
}

void Selection::alignCountryRow()
{
    // Does nothing without a selected country, leaving the row where browsing put it.
    if (hasCountry() && rowCountryId() != m_countryId)
        m_store.myqryCountry->Locate(Id, m_countryId);
}

void Selection::keepingRow(const std::function<void()> &change)
{
    // Remembered by identifier rather than row number, so a change that reorders rows still
    // returns to the same country.
    const QString current = rowCountryId();
    change();
    if (!current.isEmpty())
        m_store.myqryCountry->Locate(Id, current);
}

int Selection::countryCurrency() const
{
    Query *countries = m_store.myqryCountry;
    // Looked up by id instead of read from the current row, which may be on another country; 0
    // when the list is closed or lacks the country.
    const int row = hasCountry() && countries->Active() ? countries->findRow(Id, m_countryId) : -1;
    return row < 0 ? 0 : countries->rowValue(row, countries->fieldIndex(NumericCode)).toInt();
}

QString Selection::rowText(const QString &column) const
{
    Query *countries = m_store.myqryCountry;
    // Empty when the list is closed or has no current row (RecNo below 0).
    return countries->Active() && countries->RecNo() >= 0 ? countries->FieldByName(column).AsString() : QString();
}

QString Selection::rowCountryId() const
{
    return rowText(Id);
}

int Selection::rowCountryCurrency() const
{
    Query *countries = m_store.myqryCountry;
    return countries->Active() && countries->RecNo() >= 0 ? int(countries->FieldByName(NumericCode).AsInteger()) : 0;
}

QString Selection::rowCountryName() const
{
    return rowText(QStringLiteral("CountryName_International"));
}

QString Selection::countryIdNamed(const QString &internationalName) const
{
    Query *countries = m_store.myqryCountry;
    const int row = countries->findRow(QStringLiteral("CountryName_International"), internationalName);
    return row < 0 ? QString() : countries->rowValue(row, countries->fieldIndex(Id)).toString();
}

bool Selection::touches(StoreChange::Table kind, const StoreChange &change) const
{
    const Query *list = query(kind);
    // Tests against the parameters the open list holds, which is what it shows now.
    switch (DataKind::of(kind).parameter) {
    case DataKind::Parameter::CountryAndCurrency:
        return change.touches(kind, QString(), list->param(DataKind::FromCurrencyParameter).toInt(),
                              list->param(DataKind::CurrencyParameter).toInt());
    case DataKind::Parameter::Country:
        return change.touches(kind, list->param(DataKind::CountryParameter).toString());
    case DataKind::Parameter::None:
        break;
    }
    return change.touches(kind);
}

void Selection::readList(StoreChange::Table kind, const QString &countryId, const std::function<void(Query &)> &read)
{
    Query *shared = query(kind);
    if (hasCountry()) {
        // Uses the shared query's connection and SQL but lives only for this call.
        Query rows(shared->connection(), shared->SQL());
        rows.setParam(DataKind::CountryParameter, countryId);
        rows.Open();
        read(rows);
        return;
    }
    // Without a selection the shared list and the country row are both moved to the named country,
    // so they agree afterwards.
    m_store.myqryCountry->Locate(Id, countryId);
    shared->Close();
    shared->setParam(DataKind::CountryParameter, countryId);
    shared->Open();
    read(*shared);
}
