#pragma once

#include "plugins/TessaranSDK.h"
#include "plugins/iUpdateFront.h"

#include <memory>
#include <optional>

// ISO 4217 numeric code of the euro, the currency the European Central Bank quotes against.
inline constexpr int ECBEuroCode = 978;

// Why a run with these options must not start, or an empty text: the selected country's
// currency must be the euro, and the chosen currency one with a letter code other than EUR.
QString ECBRunRefusal(const CostomOptinsAndParam &options);

// The letter code of the chosen currency (CostomOptinsAndParam::ToCurrencyLetter), or an
// empty text when the host did not fill it.
QString ECBLetterCode(const CostomOptinsAndParam &options);

// The European Central Bank's exchange-rate plug-in: fetches the euro reference rates of
// one currency for a range of days (its SDMX data service, series EXR.D.<code>.EUR.SP00.A
// as CSV) and hands each day's rate to the host as the pair euro (1) to the currency (the
// bank's figure, units per euro), so that the stored rate reads euros per unit of the
// currency. The host fills ToCurrencyLetter with the currency's letter code.
class TECBUpdatePlug : public iUpdatePlug
{
public:
    explicit TECBUpdatePlug(std::shared_ptr<iUpdateFront> front);

    bool Initialize() override;
    bool Deinitialize() override;
    bool SetConnectOptoins(InetConnetOpt Conopt) override;
    // A run as the central bank's (RatesRun): refuses (Tell, false) a country whose
    // currency is not the euro and a currency without a letter code; asks for the days;
    // then downloads and stores. An answer without rates (an empty body, a header alone, or
    // 404 "No results found.") fails saying why, after asking the bank for the series' last
    // rate: the currency is unknown to the bank, it is no longer published (its last day),
    // or the bank has no rates in these days.
    bool Execute() override;
    UpdatePlugInfo GetInfo() override;
    bool SetCustomOptoins(CostomOptinsAndParam optinscostom) override;
    bool SetCalBackIntf(std::shared_ptr<iTesaranOutputIn> Intf) override;
    CaptionAndIconRec GetCaptionAndIcon() override;

    // Rates stored by the last run: its distinct days.
    int LastStored() const { return m_lastStored; }

private:
    std::shared_ptr<iUpdateFront> m_front;
    std::shared_ptr<iTesaranOutputIn> m_host;
    std::optional<InetConnetOpt> m_connectOptions;
    CostomOptinsAndParam m_options;
    int m_lastStored = 0;
};
