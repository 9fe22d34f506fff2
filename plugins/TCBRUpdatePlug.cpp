#include "TCBRUpdatePlug.h"

#include "BankAnswer.h"
#include "BankDownload.h"
#include "BankFormat.h"
#include "CBRCodeMap.h"
#include "TessaranError.h"

#include <QScopeGuard>

namespace {

constexpr int OfferedDays = 10;

QString storedText(int stored)
{
    if (stored == 0)
        return QStringLiteral("no rate was stored");
    if (stored == 1)
        return QStringLiteral("1 rate was stored and stays stored");
    return QStringLiteral("%1 rates were stored and stay stored").arg(stored);
}

QString requestPath(const DayRange &days, const QString &bankCode)
{
    return QStringLiteral("/scripts/XML_dynamic.asp?date_req1=") + BankFormat::requestDay(days.first)
           + QStringLiteral("&date_req2=") + BankFormat::requestDay(days.last) + QStringLiteral("&VAL_NM_RQ=") + bankCode;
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
    // One run at a time in the process: the window's and an unattended one would share
    // the store's connection and its write batch.
    static bool running = false;
    if (running)
        throw TessaranError(QStringLiteral("Another update of the exchange rates is running; try again when it has ended."));
    running = true;
    const auto finished = qScopeGuard([] { running = false; });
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
    if (!days->first.isValid() || !days->last.isValid() || days->first > days->last) {
        m_front->Tell(QStringLiteral("The first day (%1) is after the last day (%2). Nothing was fetched.")
                          .arg(days->first.toString(QStringLiteral("dd.MM.yyyy")),
                               days->last.toString(QStringLiteral("dd.MM.yyyy"))));
        return false;
    }

    const BankDownload::Connection connection{BankSettings::load(), m_connectOptions};
    host->Fetching();
    try {
        const QByteArray answer = BankDownload::get(connection, requestPath(*days, bankCode),
                                                    [&host] { return host->Cancelled(); });
        storeRates(*host, answer, bankCode);
    } catch (const TessaranError &error) {
        // The run ends the same way as a completed one: the bar goes, the stored values stay.
        try {
            host->Progress(0, 0);
        } catch (const TessaranError &endError) {
            throw TessaranError(error.message() + QStringLiteral(" Ending the run failed too: ") + endError.message());
        }
        throw;
    }
    host->Progress(0, 0);
    return true;
}

int TCBRUpdatePlug::storeRates(iTesaranOutputIn &host, const QByteArray &answer, const QString &bankCode)
{
    const QList<BankAnswer::Record> records = BankAnswer::records(answer);
    const int count = int(records.size());
    AddValueRec value;
    value.typedata = ExchangeRateData;
    value.par1 = m_options.CurrencyDeciminal;
    value.par2 = m_options.ToCurrencyDeciminal;
    try {
        for (int i = 0; i < count; ++i) {
            const BankAnswer::Rate rate = BankAnswer::convert(records.at(i));
            value.Date = rate.day;
            value.Value1 = rate.value;
            value.Value2 = rate.nominal;
            host.AddValue(value);
            ++m_lastStored;
            host.Progress(i, count);
            if (host.Cancelled() && i + 1 < count)
                throw TessaranError(QStringLiteral("The update of %1 was cancelled after %2 of %3 rates")
                                        .arg(bankCode)
                                        .arg(i + 1)
                                        .arg(count));
        }
    } catch (const TessaranError &error) {
        throw TessaranError(error.message() + QStringLiteral("; ") + storedText(m_lastStored) + QLatin1Char('.'));
    }
    return m_lastStored;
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
