#pragma once

#include "plugins/BankSettings.h"
#include "plugins/BankUpdatePlug.h"

// Why a run with these options must not start, or an empty text. The bank's rates are
// prices in roubles, so the selected country's currency must be the rouble (643): the
// values would be stored as prices in that other currency otherwise.
std::optional<LocalizedText> CBRRunRefusal(const CostomOptinsAndParam &options);

// ISO 4217 numeric code of the Russian rouble, the currency of the bank's prices.
inline constexpr int CBRRoubleCode = 643;

// The central bank's exchange-rate plug-in: fetches the rates of one currency for a range
// of days (the bank's XML_dynamic answer) and hands each day's rate to the host as an
// exchange rate from the selected country's currency to the chosen one.
//
// A run (BankUpdatePlug::Execute) refuses a country whose currency is not the rouble and a
// currency the bank does not publish; then downloads, reads the whole answer and hands
// over its records in order, reporting Progress(i, n) after each and always ending the
// run with Progress(0, 0). Throws TessaranError for a failed download, an answer that is
// not the bank's rates, a record that does not convert or is refused (a value or nominal
// out of range, a day outside the days asked for, another currency's Id), a store error or
// a cancel; the message says how many rates were stored before it (they stay).
class TCBRUpdatePlug : public BankUpdatePlug
{
public:
    using BankUpdatePlug::BankUpdatePlug;

    UpdatePlugInfo GetInfo() override;
    CaptionAndIconRec GetCaptionAndIcon() override;

protected:
    std::optional<LocalizedText> refusal(iTesaranOutputIn &host) const override;
    int fetchAndStore(iTesaranOutputIn &host, const DayRange &days) override;
};
