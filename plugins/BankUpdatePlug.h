#pragma once

#include "plugins/TessaranSDK.h"
#include "plugins/iUpdateFront.h"

#include <memory>
#include <optional>

// What both banks' exchange-rate plug-ins share: the options a host sets, and a run's
// course. A run refuses (Tell, false) what the bank cannot serve, asks the front for the
// days (false when cancelled), refuses days outside the years 1 to 9999, a first day after
// the last and more than RatesRun::MaxRunDays days, then fetches and stores through the
// host (RatesRun). Only one run of any bank goes on at a time.
class BankUpdatePlug : public iUpdatePlug
{
public:
    explicit BankUpdatePlug(std::shared_ptr<iUpdateFront> front);

    bool Initialize() override;
    bool Deinitialize() override;
    // The proxy of later runs; without a call the system's proxy configuration applies.
    bool SetConnectOptoins(InetConnetOpt Conopt) override;
    bool Execute() override;
    bool SetCustomOptoins(CostomOptinsAndParam optinscostom) override;
    bool SetCalBackIntf(std::shared_ptr<iTesaranOutputIn> Intf) override;

    // Rates stored by the last run: its distinct days.
    int LastStored() const { return m_lastStored; }

protected:
    // Why the bank cannot serve a run with these options, or nothing.
    virtual std::optional<LocalizedText> refusal(iTesaranOutputIn &host) const = 0;
    // Downloads the rates of the days and hands them to the host; gives how many were stored.
    virtual int fetchAndStore(iTesaranOutputIn &host, const DayRange &days) = 0;

    const std::shared_ptr<iTesaranOutputIn> &host() const { return m_host; }
    std::optional<InetConnetOpt> m_connectOptions;
    CostomOptinsAndParam m_options;

private:
    std::shared_ptr<iUpdateFront> m_front;
    // The host of this plug-in's runs: each plug-in object has its own, so an unattended
    // run beside the window's plug-in reports to its own host.
    std::shared_ptr<iTesaranOutputIn> m_host;
    int m_lastStored = 0;
};
