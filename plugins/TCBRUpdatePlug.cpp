#include "TCBRUpdatePlug.h"

#include "BankAnswer.h"
#include "BankDownload.h"
#include "BankFormat.h"
#include "CBRCodeMap.h"
#include "TessaranError.h"
#include "TextExcerpt.h"

#include <QScopeGuard>
#include <QSet>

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

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// Why the days cannot be asked for, or an empty text.
QString daysRefusal(const DayRange &days)
{
    for (const QDate &day : {days.first, days.last}) {
        if (!day.isValid() || day.year() < 1 || day.year() > 9999)
            return QStringLiteral("The day %1 is not a day of the years 1 to 9999. Nothing was fetched.")
                .arg(TextExcerpt(day.toString(QStringLiteral("yyyy-MM-dd"))));
    }
    if (days.first > days.last)
        return QStringLiteral("The first day (%1) is after the last day (%2). Nothing was fetched.")
            .arg(dayText(days.first), dayText(days.last));
    if (days.first.daysTo(days.last) + 1 > CBRMaxRunDays)
        return QStringLiteral("The days from %1 to %2 are %3 days; one run asks for at most %4 (100 years). "
                              "Nothing was fetched.")
            .arg(dayText(days.first), dayText(days.last))
            .arg(days.first.daysTo(days.last) + 1)
            .arg(CBRMaxRunDays);
    return QString();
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
    const QString refusedDays = daysRefusal(*days);
    if (!refusedDays.isEmpty()) {
        m_front->Tell(refusedDays);
        return false;
    }

    const BankDownload::Connection connection{BankSettings::load(), m_connectOptions};
    host->Fetching();
    // The run ends the same way whatever happens: the bar goes, the values handed over
    // are stored (the host's last step).
    bool ended = false;
    const auto endRun = [&] {
        ended = true;
        host->Progress(0, 0);
    };
    try {
        const QByteArray answer = BankDownload::get(connection, RequestPath, requestQuery(*days, bankCode),
                                                    [&host] { return host->Cancelled(); });
        const QString stopped = storeRates(*host, answer, *days, bankCode);
        endRun();
        if (!stopped.isEmpty())
            throw TessaranError(stopped + QStringLiteral("; ") + storedText(m_lastStored) + QLatin1Char('.'));
    } catch (const TessaranError &error) {
        if (ended)
            throw;
        m_lastStored = 0;
        try {
            endRun();
        } catch (const TessaranError &endError) {
            throw TessaranError(error.message() + QStringLiteral(" Ending the run failed too: ") + endError.message());
        }
        throw;
    }
    return true;
}

QString TCBRUpdatePlug::storeRates(iTesaranOutputIn &host, const QByteArray &answer, const DayRange &days,
                                   const QString &bankCode)
{
    const QList<BankAnswer::Record> records = BankAnswer::records(answer);
    const int count = int(records.size());
    AddValueRec value;
    value.typedata = ExchangeRateData;
    value.par1 = m_options.CurrencyDeciminal;
    value.par2 = m_options.ToCurrencyDeciminal;
    QSet<QDate> handedOver;
    const auto stop = [&](const QString &why) {
        m_lastStored = int(handedOver.size());
        return why;
    };
    for (int i = 0; i < count; ++i) {
        const BankAnswer::Record &record = records.at(i);
        BankAnswer::Rate rate;
        try {
            rate = BankAnswer::convert(record);
        } catch (const TessaranError &error) {
            return stop(error.message());
        }
        if (rate.day < days.first || rate.day > days.last)
            return stop(BankAnswer::recordMessage(record, QStringLiteral("was refused: the day lies outside the days "
                                                                         "asked for, %1 to %2")
                                                              .arg(dayText(days.first), dayText(days.last))));
        if (record.id != bankCode)
            return stop(BankAnswer::recordMessage(
                record, QStringLiteral("was refused: it is not of the currency asked for, %1").arg(TextExcerpt(bankCode))));
        value.Date = rate.day;
        value.Value1 = rate.value;
        value.Value2 = rate.nominal;
        host.AddValue(value);
        handedOver.insert(rate.day);
        host.Progress(i, count);
        if (host.Cancelled() && i + 1 < count)
            return stop(QStringLiteral("The update of %1 was cancelled after %2 of %3 rates").arg(bankCode).arg(i + 1).arg(count));
    }
    stop(QString());
    return QString();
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
