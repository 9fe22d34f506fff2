#pragma once

#include "plugins/BankUpdatePlug.h"

// ISO 4217 numeric code of the euro, the currency the European Central Bank quotes against.
inline constexpr int ECBEuroCode = 978;

// Why a run with these options must not start, or an empty text: the selected country's
// currency must be the euro, and the chosen currency one with a letter code other than EUR.
std::optional<LocalizedText> ECBRunRefusal(const CostomOptinsAndParam &options);

// The letter code of the chosen currency (CostomOptinsAndParam::ToCurrencyLetter), or an
// empty text when the host did not fill it.
QString ECBLetterCode(const CostomOptinsAndParam &options);

// The European Central Bank's exchange-rate plug-in: fetches the euro reference rates of
// one currency for a range of days (its SDMX data service, series EXR.D.<code>.EUR.SP00.A
// as CSV) and hands each day's rate to the host as the pair euro (1) to the currency (the
// bank's figure, units per euro), so that the stored rate reads euros per unit of the
// currency. The host fills ToCurrencyLetter with the currency's letter code.
//
// A run (BankUpdatePlug::Execute) refuses a country whose currency is not the euro and a
// currency without a letter code; then downloads and stores. An answer without rates (an
// empty body, a header alone, or 404 "No results found.") fails saying why, after asking
// the bank for the series' last rate: the currency is unknown to the bank, it is no longer
// published (its last day), or the bank has no rates in these days.
class TECBUpdatePlug : public BankUpdatePlug
{
public:
    using BankUpdatePlug::BankUpdatePlug;

    UpdatePlugInfo GetInfo() override;
    CaptionAndIconRec GetCaptionAndIcon() override;

protected:
    std::optional<LocalizedText> refusal(iTesaranOutputIn &host) const override;
    int fetchAndStore(iTesaranOutputIn &host, const DayRange &days) override;
};
