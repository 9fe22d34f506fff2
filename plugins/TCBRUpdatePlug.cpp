/*
 * Implements the central bank's plug-in on top of BankUpdatePlug. refusal checks the rouble and
 * the code map. fetchAndStore builds the XML_dynamic query from the days and the bank's currency
 * code and downloads it with the stored settings and proxy. It then passes the parsed records to
 * RatesRun::run. Both steps read the code map file from disk.
 */
#include "plugins/TCBRUpdatePlug.h"

#include "plugins/BankAnswer.h"
#include "plugins/BankDownload.h"
#include "plugins/BankFormat.h"
#include "plugins/CBRCodeMap.h"
#include "plugins/RatesRun.h"

namespace {

const QString RequestPath = QStringLiteral("/scripts/XML_dynamic.asp");

QUrlQuery requestQuery(const DayRange &days, const QString &bankCode)
{
    // Both days go through BankFormat::requestDay; the third item names the bank's currency code.
    QUrlQuery query;
    // QUrlQuery reads a "%" as the start of an escape: the code's own is written as one.
    query.setQueryItems({{QStringLiteral("date_req1"), BankFormat::requestDay(days.first)},
                         {QStringLiteral("date_req2"), BankFormat::requestDay(days.last)},
                         {QStringLiteral("VAL_NM_RQ"), QString(bankCode).replace(QLatin1Char('%'), QLatin1String("%25"))}});
    return query;
}

} // namespace

std::optional<LocalizedText> CBRRunRefusal(const CostomOptinsAndParam &options)
{
    // Only the rouble, 643, passes.
    if (options.CurrencyDeciminal == CBRRoubleCode)
        return std::nullopt;
    return LocalizedText("Bank.CbrNotRouble",
                         QStringLiteral("The central bank publishes prices in Russian roubles (643). %1 has the "
                                        "currency %2, so its rates would be stored wrongly; choose Russia to fetch "
                                        "them. Nothing was fetched."),
                         {RatesRun::countryText(options), QString::number(options.CurrencyDeciminal)});
}

namespace {

// The text of a key through the host, or the key itself when no language file holds it:
// such keys are texts of their own, in no language file's section.
QString localText(iTesaranOutputIn &host, const QString &key)
{
    const QString text = host.GetLocValueEx(key);
    return text == QLatin1String("Untranslated") ? key : text;
}

} // namespace

std::optional<LocalizedText> TCBRUpdatePlug::refusal(iTesaranOutputIn &host) const
{
    if (std::optional<LocalizedText> refused = CBRRunRefusal(m_options))
        return refused;
    // Already in the host's language.
    if (CBRCodeMap::bankCode(m_options.ToCurrencyDeciminal) == CBRCodeMap::Unsupported)
        return LocalizedText(localText(host, QStringLiteral("Данная валюта не подерживается")));
    return std::nullopt;
}

int TCBRUpdatePlug::fetchAndStore(iTesaranOutputIn &host, const DayRange &days)
{
    // Read again from the file; an entry changed since refusal would be used as it now stands.
    const QString bankCode = CBRCodeMap::bankCode(m_options.ToCurrencyDeciminal);
    // Settings are loaded at each run, so changes apply to the next run, and a bad setting throws
    // before anything is fetched.
    const BankDownload::Connection connection{BankSettings::load(CBRBank), m_connectOptions};
    RatesRun::Plan plan;
    plan.days = days;
    plan.from = m_options.CurrencyDeciminal;
    plan.to = m_options.ToCurrencyDeciminal;
    // The records must carry the bank's code as their Id; valueInTo stays false, so a value is a
    // price of the nominal units.
    plan.id = bankCode;
    plan.currency = bankCode;
    // run calls the lambda before returning, so the captures by reference stay valid; the download
    // asks the host about a cancel as it goes.
    return RatesRun::run(host, plan, [&] {
        return BankAnswer::records(BankDownload::get(connection, RequestPath, requestQuery(days, bankCode),
                                                     [&host] { return host.Cancelled(); }));
    });
}

UpdatePlugInfo TCBRUpdatePlug::GetInfo()
{
    return {true, ExchangeRateData, QStringLiteral("Vorkanth"), 40295};
}

CaptionAndIconRec TCBRUpdatePlug::GetCaptionAndIcon()
{
    const QString caption = QStringLiteral("Курс валюты с сайта ЦБ РФ");
    // Without a host the caption is given untranslated.
    return {host() ? localText(*host(), caption) : caption, QIcon()};
}
