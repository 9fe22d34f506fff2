#pragma once

#include "plugins/BankSettings.h"
#include "plugins/TessaranSDK.h"
#include "plugins/iUpdateFront.h"

#include <memory>
#include <optional>

// Why a run with these options must not start, or an empty text. The bank's rates are
// prices in roubles, so the selected country's currency must be the rouble (643): the
// values would be stored as prices in that other currency otherwise.
QString CBRRunRefusal(const CostomOptinsAndParam &options);

// ISO 4217 numeric code of the Russian rouble, the currency of the bank's prices.
inline constexpr int CBRRoubleCode = 643;

// The central bank's exchange-rate plug-in: fetches the rates of one currency for a range
// of days (the bank's XML_dynamic answer) and hands each day's rate to the host as an
// exchange rate from the selected country's currency to the chosen one.
class TCBRUpdatePlug : public iUpdatePlug
{
public:
    // The front asks for the days and tells why a run does not start.
    explicit TCBRUpdatePlug(std::shared_ptr<iUpdateFront> front);

    bool Initialize() override;
    bool Deinitialize() override;
    // The proxy of later runs; without a call the system's proxy configuration applies.
    bool SetConnectOptoins(InetConnetOpt Conopt) override;
    // A run: refuses (Tell, false) a country whose currency is not the rouble and a
    // currency the bank does not publish; asks for the days (false when cancelled);
    // refuses a day outside the years 1 to 9999, a first day after the last and more than
    // RatesRun::MaxRunDays days; then downloads, reads the whole answer and hands over its
    // records in order, reporting Progress(i, n) after each and always ending the run
    // with Progress(0, 0). Throws TessaranError for a failed download, an answer that is
    // not the bank's rates, a record that does not convert or is refused (a value or
    // nominal out of range, a day outside the days asked for, another currency's Id), a
    // store error or a cancel; the message says how many rates were stored before it
    // (they stay).
    bool Execute() override;
    UpdatePlugInfo GetInfo() override;
    bool SetCustomOptoins(CostomOptinsAndParam optinscostom) override;
    bool SetCalBackIntf(std::shared_ptr<iTesaranOutputIn> Intf) override;
    CaptionAndIconRec GetCaptionAndIcon() override;

    // Rates stored by the last run: its distinct days.
    int LastStored() const { return m_lastStored; }

private:
    // The text of a key through the host, or the key itself when no language file holds it.
    QString localText(iTesaranOutputIn &host, const QString &key);
    std::shared_ptr<iUpdateFront> m_front;
    // The host of this plug-in's runs: each plug-in object has its own, so an unattended
    // run beside the window's plug-in reports to its own host.
    std::shared_ptr<iTesaranOutputIn> m_host;
    std::optional<InetConnetOpt> m_connectOptions;
    CostomOptinsAndParam m_options;
    int m_lastStored = 0;
};
