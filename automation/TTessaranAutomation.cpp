#include "TTessaranAutomation.h"

#include "OleDate.h"
#include "Tdm.h"
#include "TessaranError.h"
#include "UnattendedUpdate.h"

namespace {

QDate isoDay(const QString &text, const char *which)
{
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        throw TessaranError(QStringLiteral("The %1 day \"%2\" is not a day written as yyyy-mm-dd")
                                .arg(QLatin1String(which), text));
    return day;
}

} // namespace

TTessaranAutomation::TTessaranAutomation(Tdm &store)
    : m_store(store)
{
}

QString TTessaranAutomation::GetCurrencyList()
{
    return m_store.GetCurrencyListByField(QStringLiteral("Currency_International"));
}

QString TTessaranAutomation::GetCountryList()
{
    return m_store.GetContryListByField(QStringLiteral("CountryName_International"));
}

QString TTessaranAutomation::GetNDSListByCountry(const QString &Country)
{
    return m_store.GetNDSListByCountry(Country);
}

QString TTessaranAutomation::GetMinimumWageListByCountry(const QString &Country)
{
    return m_store.GetMinimumWageListByCountry(Country);
}

QString TTessaranAutomation::GetInflationIndexByCountry(const QString &Country)
{
    return m_store.GetInflationIndexListByCounrty(Country);
}

QString TTessaranAutomation::GetFederalFundsRateByCountry(const QString &Country)
{
    return m_store.GetFederalFundsRateListByCounrty(Country);
}

QString TTessaranAutomation::GetCurrencyListByField(const QString &Field)
{
    return m_store.GetCurrencyListByField(Field);
}

QString TTessaranAutomation::RefenceExecSql(const QString &SQL)
{
    // The client's SQL runs as it stands: the server answers only on the user's own
    // session bus, to the user's own programs.
    m_store.ExecuteScript(SQL);
    return SQL;
}

QString TTessaranAutomation::GetExchangeRateList(const QString &Param1, const QString &Param2)
{
    return m_store.GetCurrencyListByLID(Param1, Param2);
}

QString TTessaranAutomation::GetLetterCodeBySpecName(const QString &FieldName, const QString &Name)
{
    return m_store.GetCurrencyIDbyName(FieldName, Name);
}

QString TTessaranAutomation::GetExchangeRateByDate(const QString &Param1, const QString &Param2, double Param3)
{
    return m_store.GetExchangeRateByDate(Param1, Param2, OleDate::toDateTime(Param3));
}

unsigned TTessaranAutomation::UpdateExchangeRates(const QString &LetterCode, const QString &FirstDay,
                                                  const QString &LastDay,
                                                  const std::function<void(int Value, int Count)> &progress)
{
    const QDate first = isoDay(FirstDay, "first");
    const QDate last = isoDay(LastDay, "last");
    return unsigned(UnattendedUpdate::run(m_store, LetterCode, first, last, progress));
}
