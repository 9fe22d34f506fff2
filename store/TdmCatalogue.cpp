#include "store/Tdm.h"

#include "platform/HexStream.h"
#include "store/OneOffQuery.h"
#include "platform/TessaranError.h"

#include <QBuffer>

namespace {

const QString CurrenciesStatement = QStringLiteral(
    "SELECT \t* FROM tblcurrency Where (NumericCode>0) group by LetterCode ORDER BY LetterCode");

// A column's text in a list answer; binary data (the flags) as the hexadecimal text the
// country list file uses, since the bytes hold NULs.
QString listText(const Field &field)
{
    if (field.def().kind != FieldDef::Kind::Blob)
        return field.AsString();
    QByteArray bytes = field.AsBytes();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    return StreamToHex(stream);
}

} // namespace

bool Tdm::CountryAvailable(const QString &guid)
{
    return !OneOffQuery::open(store(), QStringLiteral("select ID from tblCurrency where id=:id"),
                              {{QStringLiteral("id"), guid}})->IsEmpty();
}

QString Tdm::GetContryListByField(const QString &mField)
{
    const auto query = OneOffQuery::open(store(), QStringLiteral("SELECT \t* FROM tblcurrency"));
    const Field field = query->FieldByName(mField);
    QString result;
    for (query->First(); !query->Eof(); query->Next())
        result += QLatin1Char(';') + listText(field).replace(QLatin1Char(' '), QLatin1Char('_'));
    return result;
}

QString Tdm::GetCurrencyListByField(const QString &mField)
{
    const auto query = OneOffQuery::open(store(), CurrenciesStatement);
    const Field field = query->FieldByName(mField);
    QString result;
    for (query->First(); !query->Eof(); query->Next())
        result += QLatin1Char(',') + listText(field);
    return result.mid(1);
}

QString Tdm::GetCurrencyIDbyName(const QString &FieldName, const QString &Name)
{
    EmbeddedConnection *const connection = store();
    // Only a column of the table may be named in the statement: the country list holds
    // every one of them. The value is bound.
    const QString column = myqryCountry->FieldByName(FieldName).FieldName();
    return OneOffQuery::firstText(
        connection,
        // The name takes the collation of the name columns, so a column of another
        // character set (the identifiers) is compared in it rather than refusing a name
        // it cannot hold: such a name finds nothing.
        QStringLiteral("SELECT \tLetterCode FROM tblcurrency Where (NumericCode>0) AND "
                       "(`%1`=:name COLLATE utf8mb4_general_ci) "
                       "group by LetterCode ORDER BY LetterCode LIMIT 1").arg(column),
        {{QStringLiteral("name"), Name}}, QStringLiteral("LetterCode"));
}
