/*
 * Runs one exchange-rate update for either bank. The setters keep the host's options, proxy and
 * output interface for later runs. Execute checks the host, takes the run lock, asks the derived
 * class for a refusal, asks the front for days and checks them. Only then does it hand the host
 * and days to the derived class's fetchAndStore.
 */
#include "plugins/BankUpdatePlug.h"

#include "platform/TessaranError.h"
#include "plugins/RatesRun.h"

namespace {

// The days the front offers: the last ten up to today.
constexpr int OfferedDays = 10;

} // namespace

BankUpdatePlug::BankUpdatePlug(std::shared_ptr<iUpdateFront> front)
    : m_front(std::move(front))
{
}

bool BankUpdatePlug::Initialize()
{
    return true;
}

bool BankUpdatePlug::Deinitialize()
{
    return true;
}

bool BankUpdatePlug::SetConnectOptoins(InetConnetOpt Conopt)
{
    m_connectOptions = std::move(Conopt);
    return true;
}

bool BankUpdatePlug::SetCustomOptoins(CostomOptinsAndParam optinscostom)
{
    m_options = std::move(optinscostom);
    return true;
}

bool BankUpdatePlug::SetCalBackIntf(std::shared_ptr<iTesaranOutputIn> Intf)
{
    m_host = std::move(Intf);
    return true;
}

bool BankUpdatePlug::Execute()
{
    // Reset first, so a refused, cancelled or throwing run reports zero.
    m_lastStored = 0;
    // A local copy of the pointer keeps the host alive for the whole run, even if SetCalBackIntf
    // replaces it meanwhile.
    const std::shared_ptr<iTesaranOutputIn> runHost = m_host;
    if (!runHost)
        throw TessaranError("Bank.NoHost", QStringLiteral("The update plug-in has no host to hand its values to"));
    // Held until Execute returns or throws; it throws before the front is asked anything while
    // another run holds it.
    const RatesRun::Exclusive exclusive;
    if (const std::optional<LocalizedText> refused = refusal(*runHost)) {
        m_front->Tell(*refused);
        return false;
    }
    const QDate today = QDate::currentDate();
    // Offers eleven days: ten days back through today, both ends included.
    const std::optional<DayRange> days = m_front->AskDays({today.addDays(-OfferedDays), today});
    if (!days)
        return false;
    if (const std::optional<LocalizedText> refusedDays = RatesRun::daysRefusal(*days)) {
        m_front->Tell(*refusedDays);
        return false;
    }
    m_lastStored = fetchAndStore(*runHost, *days);
    return true;
}
