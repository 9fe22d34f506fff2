#include "Tdm.h"

#include "OneOffQuery.h"
#include "RecordId.h"
#include "RowWriter.h"
#include "TessaranError.h"

#include <functional>

namespace {

const QString FederalFundsTable = QStringLiteral("tblfederalfundsrate");
const QString InflationTable = QStringLiteral("tblinflationindex");
const QString MinimumWageTable = QStringLiteral("tblminimumwage");
const QString VatTable = QStringLiteral("tblvat");

QString currentCountryId(Query *countries)
{
    // A record written for no country could never be seen again.
    if (!countries->Active() || countries->RecNo() < 0)
        throw TessaranError(QStringLiteral("No country is selected: the record cannot be added"));
    return countries->FieldByName(QStringLiteral("ID")).AsString();
}

RowWriter::Values withNewIdentity(Query *countries, const RowWriter::Values &values)
{
    return RowWriter::Values{{QStringLiteral("id"), NewRecordID()},
                             {QStringLiteral("RefCountry"), currentCountryId(countries)}}
        + values;
}

RowWriter::Values stamped(const QString &source, const RowWriter::Values &values)
{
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
    return OneOffQuery::firstText(
        connection, QStringLiteral("Select id from %1 where(DayDate=:par1) and (RefCountry=:par3) LIMIT 1").arg(table),
        {{QStringLiteral("par1"), day}, {QStringLiteral("par3"), country}}, QStringLiteral("id"));
}

// Makes the named country current, reopens the kind's shared query on it and joins
// one entry per row. A name that no country has gives an empty text and moves nothing.
QString countryList(Query *countries, Query *records, const QString &country, const QString &separator,
                    const std::function<QString(Query &)> &entry)
{
    if (!countries->Locate(QStringLiteral("CountryName_International"), country))
        return QString();
    records->Close();
    records->setParam(QStringLiteral("par1"), countries->FieldByName(QStringLiteral("ID")).AsString());
    records->Open();
    QStringList entries;
    for (records->First(); !records->Eof(); records->Next())
        entries << entry(*records);
    return entries.join(separator);
}

QString dayAndValue(Query &records)
{
    return records.FieldByName(QStringLiteral("DayDate")).AsString() + QLatin1Char('&')
        + records.FieldByName(QStringLiteral("mValue")).AsString();
}

} // namespace

// Refinancing rate.

void Tdm::FederalFundsRateAdd(Currency mvalue, const QDate &DayDate, const QString &Source)
{
    store();
    RowWriter::insert(store(), FederalFundsTable, withNewIdentity(myqryCountry, datedValue(mvalue, DayDate, Source)));
    announce(StoreChange::dated(StoreChange::Table::RefinancingRate, currentCountryId()));
}

void Tdm::FederalFundsRateEdit(const QString &ID, Currency mvalue, const QDate &DayDate, const QString &Source)
{
    store();
    updateRecord(store(), FederalFundsTable, ID, datedValue(mvalue, DayDate, Source));
    announce(StoreChange::dated(StoreChange::Table::RefinancingRate, QString()));
}

QString Tdm::FederalFundsAvailable(const QDate &DayDate, const QString &countryID)
{
    store();
    return datedAvailable(store(), FederalFundsTable, DayDate, countryID);
}

QString Tdm::GetFederalFundsRateListByCounrty(const QString &Country)
{
    store();
    return countryList(myqryCountry, mqryFederalFundsRate, Country, QStringLiteral("|"), dayAndValue);
}

// Inflation index.

void Tdm::InflationIndexAdd(Currency mvalue, const QDate &DayDate, const QString &Source)
{
    store();
    RowWriter::insert(store(), InflationTable, withNewIdentity(myqryCountry, datedValue(mvalue, DayDate, Source)));
    announce(StoreChange::dated(StoreChange::Table::InflationIndex, currentCountryId()));
}

void Tdm::InflationIndexEdit(const QString &ID, Currency mvalue, const QDate &DayDate, const QString &Source)
{
    store();
    updateRecord(store(), InflationTable, ID, datedValue(mvalue, DayDate, Source));
    announce(StoreChange::dated(StoreChange::Table::InflationIndex, QString()));
}

QString Tdm::InflationIndexAvailable(const QDate &DayDate, const QString &countryID)
{
    store();
    return datedAvailable(store(), InflationTable, DayDate, countryID);
}

QString Tdm::GetInflationIndexListByCounrty(const QString &Country)
{
    store();
    return countryList(myqryCountry, mqryInflationIndex, Country, QStringLiteral("|"), dayAndValue);
}

// Minimum wage.

namespace {

RowWriter::Values wageValues(const QDate &day, Currency perMonth, Currency perHour, const QString &source)
{
    return stamped(source, {{QStringLiteral("DayDate"), day},
                            {QStringLiteral("mValue"), QVariant::fromValue(perMonth)},
                            {QStringLiteral("mValueInDay"), QVariant::fromValue(perHour)}});
}

} // namespace

void Tdm::MinimumWageAdd(const QDate &DayDate, Currency mValue, Currency mValueInDay, const QString &Source)
{
    store();
    RowWriter::insert(store(), MinimumWageTable,
                      withNewIdentity(myqryCountry, wageValues(DayDate, mValue, mValueInDay, Source)));
    announce(StoreChange::dated(StoreChange::Table::MinimumWage, currentCountryId()));
}

void Tdm::MinimumWageEdit(const QString &id, const QDate &DayDate, Currency mValue, Currency mValueInDay,
                          const QString &Source)
{
    store();
    updateRecord(store(), MinimumWageTable, id, wageValues(DayDate, mValue, mValueInDay, Source));
    announce(StoreChange::dated(StoreChange::Table::MinimumWage, QString()));
}

QString Tdm::MinimumWageAvailable(const QDate &DayDate, const QString &countryID)
{
    store();
    return datedAvailable(store(), MinimumWageTable, DayDate, countryID);
}

QString Tdm::GetMinimumWageListByCountry(const QString &Country)
{
    store();
    return countryList(myqryCountry, mqryMinimumWage, Country, QStringLiteral("|"), [](Query &records) {
        return dayAndValue(records) + QLatin1Char('&') + records.FieldByName(QStringLiteral("mValueInDay")).AsString();
    });
}

// VAT.

namespace {

RowWriter::Values vatValues(Currency rate, const QString &description, const QString &source)
{
    return stamped(source, {{QStringLiteral("mvalue"), QVariant::fromValue(rate)}, {QStringLiteral("Description"), description}});
}

} // namespace

void Tdm::VATAdd(Currency mvalue, const QString &Description, const QString &Source)
{
    store();
    RowWriter::insert(store(), VatTable, withNewIdentity(myqryCountry, vatValues(mvalue, Description, Source)));
    announce(StoreChange::dated(StoreChange::Table::VAT, currentCountryId()));
}

void Tdm::VATEdit(const QString &ID, Currency mvalue, const QString &Description, const QString &Source)
{
    store();
    updateRecord(store(), VatTable, ID, vatValues(mvalue, Description, Source));
    announce(StoreChange::dated(StoreChange::Table::VAT, QString()));
}

QString Tdm::VATAvailable(Currency mvalue, const QString &countryID)
{
    store();
    return OneOffQuery::firstText(
        store(), QStringLiteral("Select id from tblvat where(mvalue=:par1) and (RefCountry=:par3) LIMIT 1"),
        {{QStringLiteral("par1"), QVariant::fromValue(mvalue)}, {QStringLiteral("par3"), countryID}},
        QStringLiteral("id"));
}

QString Tdm::GetNDSListByCountry(const QString &Country)
{
    store();
    return countryList(myqryCountry, mqryVAT, Country, QStringLiteral(":"), [](Query &records) {
        return records.FieldByName(QStringLiteral("mvalue")).AsString();
    });
}
