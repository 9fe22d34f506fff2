#include "Tdm.h"

#include "OneOffQuery.h"
#include "TessaranError.h"

namespace {

const QString CurrenciesStatement = QStringLiteral(
    "SELECT \t* FROM tblcurrency Where (NumericCode>0) group by LetterCode ORDER BY LetterCode");

} // namespace

bool Tdm::CountryAvailable(const QString &guid)
{
    store();
    return !OneOffQuery::open(store(), QStringLiteral("select ID from tblCurrency where id=:id"),
                              {{QStringLiteral("id"), guid}})->IsEmpty();
}

QString Tdm::GetContryListByField(const QString &mField)
{
    store();
    const auto query = OneOffQuery::open(store(), QStringLiteral("SELECT \t* FROM tblcurrency"));
    const Field field = query->FieldByName(mField);
    QString result;
    for (query->First(); !query->Eof(); query->Next())
        result += QLatin1Char(';') + field.AsString().replace(QLatin1Char(' '), QLatin1Char('_'));
    return result;
}

QString Tdm::GetCurrencyListByField(const QString &mField)
{
    store();
    const auto query = OneOffQuery::open(store(), CurrenciesStatement);
    const Field field = query->FieldByName(mField);
    QString result;
    for (query->First(); !query->Eof(); query->Next())
        result += QLatin1Char(',') + field.AsString();
    return result.mid(1);
}

QString Tdm::GetCurrencyIDbyName(const QString &FieldName, const QString &Name)
{
    store();
    // Only a column of the table may be named in the statement: the country list holds
    // every one of them. The value is bound.
    const QString column = myqryCountry->FieldByName(FieldName).FieldName();
    return OneOffQuery::firstText(
        store(),
        QStringLiteral("SELECT \tLetterCode FROM tblcurrency Where (NumericCode>0) AND (`%1`=:name) "
                       "group by LetterCode ORDER BY LetterCode LIMIT 1").arg(column),
        {{QStringLiteral("name"), Name}}, QStringLiteral("LetterCode"));
}
