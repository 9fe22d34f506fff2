/*
 * Adds, edits, finds and lists four per-country indicators of the Tdm store: refinancing rate,
 * inflation index, minimum wage and VAT, each kept in its own table. Each Add method builds the
 * row's values with a helper and puts a fresh id and the selected row's country in front of them.
 * It then inserts the row and announces a change that names that country. Each Edit method
 * rewrites the row by its id and announces the change with an empty country. The Available methods
 * return the id of a matching row for a country id, and the list methods resolve a country name
 * and join one text entry per record.
 */
#include "store/Tdm.h"

#include "store/OneOffQuery.h"
#include "platform/RecordId.h"
#include "store/RowWriter.h"
#include "platform/TessaranError.h"

#include <functional>

namespace {

const QString FederalFundsTable = QStringLiteral("tblfederalfundsrate");
const QString InflationTable = QStringLiteral("tblinflationindex");
const QString MinimumWageTable = QStringLiteral("tblminimumwage");
const QString VatTable = QStringLiteral("tblvat");

RowWriter::Values withNewIdentity(const QString &countryId, const RowWriter::Values &values)
{
    // Only Add methods use this helper; Edit methods skip it, so an update never sets a row's id
    // or country.
    return RowWriter::Values{{QStringLiteral("id"), NewRecordID()}, {QStringLiteral("RefCountry"), countryId}} + values;
}

RowWriter::Values stamped(const QString &source, const RowWriter::Values &values)
{
    // Every write, insert or update, records its source and the current local time as DateEdit, so
    // an edit replaces both.
    return values + RowWriter::Values{{QStringLiteral("Source"), source},
                                      {QStringLiteral("DateEdit"), QDateTime::currentDateTime()}};
}

// Every indicator is rewritten by its record identifier.
void updateRecord(EmbeddedConnection *connection, const QString &table, const QString &id,
                  const RowWriter::Values &values)
{
    RowWriter::update(connection, table, QStringLiteral("id"), id, values);
}

// The refinancing rate and the inflation index share one shape: a value from a day on.
RowWriter::Values datedValue(Currency mvalue, const QDate &day, const QString &source)
{
    return stamped(source, {{QStringLiteral("mvalue"), QVariant::fromValue(mvalue)}, {QStringLiteral("DayDate"), day}});
}

QString datedAvailable(EmbeddedConnection *connection, const QString &table, const QDate &day, const QString &country)
{
    // Matches on the exact day and country id, not on the value, so a caller can find the row for
    // a day whatever its amount; LIMIT 1 returns only one id even if several rows match.
    return OneOffQuery::firstText(
        connection, QStringLiteral("Select id from %1 where(DayDate=:par1) and (RefCountry=:par3) LIMIT 1").arg(table),
        {{QStringLiteral("par1"), day}, {QStringLiteral("par3"), country}}, QStringLiteral("id"));
}

QString dayAndValue(Query &records)
{
    // The entry has the form "DayDate&mValue"; the list methods join such entries with '|'.
    return records.FieldByName(QStringLiteral("DayDate")).AsString() + QLatin1Char('&')
        + records.FieldByName(QStringLiteral("mValue")).AsString();
}

} // namespace

QString Tdm::countryOfNewRecord() const
{
    // Add methods take the country from the selected row rather than from a parameter, so a
    // country row must be selected before any Add.
    const QString id = m_selection->rowCountryId();
    // A record written for no country could never be seen again.
    if (id.isEmpty())
        throw TessaranError(QStringLiteral("No country is selected: the record cannot be added"));
    return id;
}

// One entry per record of the named country. A name that no country has gives an
// empty text and moves nothing.
QString Tdm::countryList(StoreChange::Table kind, const QString &country, const QString &separator,
                         const std::function<QString(Query &)> &entry)
{
    requireOpenStore();
    // Callers pass a country name, which is resolved to its id here, while the Available methods
    // take the id directly.
    const QString id = m_selection->countryIdNamed(country);
    if (id.isEmpty())
        return QString();
    QStringList entries;
    // The entries are built inside the callback, one per record, in the order readList gives them;
    // kind chooses which indicator's records are read.
    m_selection->readList(kind, id, [&](Query &records) {
        for (records.First(); !records.Eof(); records.Next())
            entries << entry(records);
    });
    // A single record gives no separator, and no records give an empty text, the same result as an
    // unknown name.
    return entries.join(separator);
}

// Refinancing rate.

void Tdm::FederalFundsRateAdd(Currency mvalue, const QDate &DayDate, const QString &Source)
{
    EmbeddedConnection *const connection = store();
    // store() runs first, and the country check runs before the insert, so a missing selection
    // throws and writes nothing.
    RowWriter::insert(connection, FederalFundsTable, withNewIdentity(countryOfNewRecord(), datedValue(mvalue, DayDate, Source)));
    // The notice reads the selected country a second time; edits have no country at hand and
    // announce an empty one.
    announce(StoreChange::dated(StoreChange::Table::RefinancingRate, m_selection->rowCountryId()));
}

void Tdm::FederalFundsRateEdit(const QString &ID, Currency mvalue, const QDate &DayDate, const QString &Source)
{
    updateRecord(store(), FederalFundsTable, ID, datedValue(mvalue, DayDate, Source));
    // Edits announce no country, because the row's country is never read here.
    announce(StoreChange::dated(StoreChange::Table::RefinancingRate, QString()));
}

QString Tdm::FederalFundsAvailable(const QDate &DayDate, const QString &countryID)
{
    return datedAvailable(store(), FederalFundsTable, DayDate, countryID);
}

QString Tdm::GetFederalFundsRateListByCounrty(const QString &Country)
{
    // For two records this gives "d1&v1|d2&v2".
    return countryList(StoreChange::Table::RefinancingRate, Country, QStringLiteral("|"), dayAndValue);
}

// Inflation index.

void Tdm::InflationIndexAdd(Currency mvalue, const QDate &DayDate, const QString &Source)
{
    EmbeddedConnection *const connection = store();
    RowWriter::insert(connection, InflationTable, withNewIdentity(countryOfNewRecord(), datedValue(mvalue, DayDate, Source)));
    announce(StoreChange::dated(StoreChange::Table::InflationIndex, m_selection->rowCountryId()));
}

void Tdm::InflationIndexEdit(const QString &ID, Currency mvalue, const QDate &DayDate, const QString &Source)
{
    updateRecord(store(), InflationTable, ID, datedValue(mvalue, DayDate, Source));
    announce(StoreChange::dated(StoreChange::Table::InflationIndex, QString()));
}

QString Tdm::InflationIndexAvailable(const QDate &DayDate, const QString &countryID)
{
    return datedAvailable(store(), InflationTable, DayDate, countryID);
}

QString Tdm::GetInflationIndexListByCounrty(const QString &Country)
{
    return countryList(StoreChange::Table::InflationIndex, Country, QStringLiteral("|"), dayAndValue);
}

// Minimum wage.

namespace {

RowWriter::Values wageValues(const QDate &day, Currency perMonth, Currency perHour, const QString &source)
{
    // The two amounts go to mValue and mValueInDay in the order they are passed.
    return stamped(source, {{QStringLiteral("DayDate"), day},
                            {QStringLiteral("mValue"), QVariant::fromValue(perMonth)},
                            {QStringLiteral("mValueInDay"), QVariant::fromValue(perHour)}});
}

} // namespace

void Tdm::MinimumWageAdd(const QDate &DayDate, Currency mValue, Currency mValueInDay, const QString &Source)
{
    EmbeddedConnection *const connection = store();
    RowWriter::insert(connection, MinimumWageTable,
                      withNewIdentity(countryOfNewRecord(), wageValues(DayDate, mValue, mValueInDay, Source)));
    announce(StoreChange::dated(StoreChange::Table::MinimumWage, m_selection->rowCountryId()));
}

void Tdm::MinimumWageEdit(const QString &id, const QDate &DayDate, Currency mValue, Currency mValueInDay,
                          const QString &Source)
{
    updateRecord(store(), MinimumWageTable, id, wageValues(DayDate, mValue, mValueInDay, Source));
    announce(StoreChange::dated(StoreChange::Table::MinimumWage, QString()));
}

QString Tdm::MinimumWageAvailable(const QDate &DayDate, const QString &countryID)
{
    return datedAvailable(store(), MinimumWageTable, DayDate, countryID);
}

QString Tdm::GetMinimumWageListByCountry(const QString &Country)
{
    return countryList(StoreChange::Table::MinimumWage, Country, QStringLiteral("|"), [](Query &records) {
        // Each entry has three parts, day&value&mValueInDay, and the entries are still joined with
        // '|'.
        return dayAndValue(records) + QLatin1Char('&') + records.FieldByName(QStringLiteral("mValueInDay")).AsString();
    });
}

// VAT.

namespace {

RowWriter::Values vatValues(Currency rate, const QString &description, const QString &source)
{
    // VAT rows carry a description instead of a day.
    return stamped(source, {{QStringLiteral("mvalue"), QVariant::fromValue(rate)}, {QStringLiteral("Description"), description}});
}

} // namespace

void Tdm::VATAdd(Currency mvalue, const QString &Description, const QString &Source)
{
    EmbeddedConnection *const connection = store();
    RowWriter::insert(connection, VatTable, withNewIdentity(countryOfNewRecord(), vatValues(mvalue, Description, Source)));
    announce(StoreChange::dated(StoreChange::Table::VAT, m_selection->rowCountryId()));
}

void Tdm::VATEdit(const QString &ID, Currency mvalue, const QString &Description, const QString &Source)
{
    updateRecord(store(), VatTable, ID, vatValues(mvalue, Description, Source));
    announce(StoreChange::dated(StoreChange::Table::VAT, QString()));
}

QString Tdm::VATAvailable(Currency mvalue, const QString &countryID)
{
    // Unlike the dated indicators, a VAT row is found by its rate and country id, which tells
    // whether that rate is already recorded for the country.
    return OneOffQuery::firstText(
        store(), QStringLiteral("Select id from tblvat where(mvalue=:par1) and (RefCountry=:par3) LIMIT 1"),
        {{QStringLiteral("par1"), QVariant::fromValue(mvalue)}, {QStringLiteral("par3"), countryID}},
        QStringLiteral("id"));
}

QString Tdm::GetNDSListByCountry(const QString &Country)
{
    // Only the rate is listed, and the entries are joined with ':' rather than '|', so two rates
    // 20 and 10 give "20:10".
    return countryList(StoreChange::Table::VAT, Country, QStringLiteral(":"), [](Query &records) {
        return records.FieldByName(QStringLiteral("mvalue")).AsString();
    });
}
