#include "plugins/TCBRUpdatePlug.h"

#include "plugins/BankAnswer.h"
#include "plugins/BankDownload.h"
#include "plugins/BankFormat.h"
#include "plugins/CBRCodeMap.h"
#include "plugins/RatesRun.h"
#include "platform/TessaranError.h"

namespace {

constexpr int OfferedDays = 10;

const QString RequestPath = QStringLiteral("/scripts/XML_dynamic.asp");

QUrlQuery requestQuery(const DayRange &days, const QString &bankCode)
{
    QUrlQuery query;
    // QUrlQuery reads a "%" as the start of an escape: the code's own is written as one.
    query.setQueryItems({{QStringLiteral("date_req1"), BankFormat::requestDay(days.first)},
                         {QStringLiteral("date_req2"), BankFormat::requestDay(days.last)},
                         {QStringLiteral("VAL_NM_RQ"), QString(bankCode).replace(QLatin1Char('%'), QLatin1String("%25"))}});
    return query;
}

} // namespace

QString CBRRunRefusal(const CostomOptinsAndParam &options)
{
    if (options.CurrencyDeciminal == CBRRoubleCode)
        return QString();
    const QString country = options.Country.isEmpty() ? QStringLiteral("The selected country") : options.Country;
    return QStringLiteral("The central bank publishes prices in Russian roubles (643). %1 has the currency %2, so "
                          "its rates would be stored wrongly; choose Russia to fetch them. Nothing was fetched.")
        .arg(country)
        .arg(options.CurrencyDeciminal);
}

TCBRUpdatePlug::TCBRUpdatePlug(std::shared_ptr<iUpdateFront> front)
    : m_front(std::move(front))
{
}

bool TCBRUpdatePlug::Initialize()
{
    return true;
}

bool TCBRUpdatePlug::Deinitialize()
{
    return true;
}

bool TCBRUpdatePlug::SetConnectOptoins(InetConnetOpt Conopt)
{
    m_connectOptions = std::move(Conopt);
    return true;
}

bool TCBRUpdatePlug::Execute()
{
    m_lastStored = 0;
    const std::shared_ptr<iTesaranOutputIn> host = m_host;
    if (!host)
        throw TessaranError(QStringLiteral("The update plug-in has no host to hand its values to"));
    const RatesRun::Exclusive exclusive;
    const QString refusal = CBRRunRefusal(m_options);
    if (!refusal.isEmpty()) {
        m_front->Tell(refusal);
        return false;
    }
    const QString bankCode = CBRCodeMap::bankCode(m_options.ToCurrencyDeciminal);
    if (bankCode == CBRCodeMap::Unsupported) {
        m_front->Tell(localText(*host, QStringLiteral("Данная валюта не подерживается")));
        return false;
    }
    const QDate today = QDate::currentDate();
    const std::optional<DayRange> days = m_front->AskDays({today.addDays(-OfferedDays), today});
    if (!days)
        return false;
    const QString refusedDays = RatesRun::daysRefusal(*days);
    if (!refusedDays.isEmpty()) {
        m_front->Tell(refusedDays);
        return false;
    }

    const BankDownload::Connection connection{BankSettings::load(CBRBank), m_connectOptions};
    RatesRun::Plan plan;
    plan.days = *days;
    plan.from = m_options.CurrencyDeciminal;
    plan.to = m_options.ToCurrencyDeciminal;
    plan.id = bankCode;
    plan.currency = bankCode;
    m_lastStored = RatesRun::run(*host, plan, [&] {
        return BankAnswer::records(BankDownload::get(connection, RequestPath, requestQuery(*days, bankCode),
                                                     [&host] { return host->Cancelled(); }));
    });
    return true;
}

UpdatePlugInfo TCBRUpdatePlug::GetInfo()
{
    return {true, ExchangeRateData, QStringLiteral("Vorkanth"), 40295};
}

bool TCBRUpdatePlug::SetCustomOptoins(CostomOptinsAndParam optinscostom)
{
    m_options = std::move(optinscostom);
    return true;
}

bool TCBRUpdatePlug::SetCalBackIntf(std::shared_ptr<iTesaranOutputIn> Intf)
{
    m_host = std::move(Intf);
    return true;
}

CaptionAndIconRec TCBRUpdatePlug::GetCaptionAndIcon()
{
    const QString caption = QStringLiteral("Курс валюты с сайта ЦБ РФ");
    return {m_host ? localText(*m_host, caption) : caption, QIcon()};
}

QString TCBRUpdatePlug::localText(iTesaranOutputIn &host, const QString &key)
{
    // Such keys are texts of their own, in no language file's section: show the text
    // rather than "Untranslated".
    const QString text = host.GetLocValueEx(key);
    return text == QLatin1String("Untranslated") ? key : text;
}
