/*
 * Runs the central bank plug-in without a window. It checks the letter code against the store and
 * the bank's code map. It then wires the plug-in to a TDefaultOutIntf over the store, a GivenDays
 * front with the preset range, any stored connection options and rouble-to-currency options, and
 * executes it once. GivenDays answers every request for days with the preset range. Anything the
 * run would tell becomes a TessaranError, so refusals reach the caller as exceptions.
 */
#include "UnattendedUpdate.h"

#include "BankSettings.h"
#include "CBRCodeMap.h"
#include "TCBRUpdatePlug.h"
#include "TDefaultOutIntf.h"
#include "Tdm.h"
#include "TessaranError.h"
#include "TextExcerpt.h"

namespace {

// The days were chosen beforehand; a run that would stop to tell something fails instead.
class GivenDays : public iUpdateFront
{
public:
    explicit GivenDays(const DayRange &days) : m_days(days) {}

    std::optional<DayRange> AskDays(const DayRange &) override { return m_days; }
    void Tell(const QString &text) override { throw TessaranError(text); }

private:
    DayRange m_days;
};

} // namespace

namespace UnattendedUpdate {

int run(Tdm &store, const QString &letterCode, const QDate &firstDay, const QDate &lastDay,
        const std::function<void(int value, int count)> &progress)
{
    const int numericCode = store.NumericCodeByLetter(letterCode);
    // Zero is the store's answer for a letter code no currency has.
    if (numericCode == 0)
        throw TessaranError(QStringLiteral("No currency has the letter code \"%1\"").arg(TextExcerpt(letterCode)));
    if (CBRCodeMap::bankCode(numericCode) == CBRCodeMap::Unsupported)
        throw TessaranError(QStringLiteral("The central bank publishes no rates of %1 (%2 has no entry in %3)")
                                .arg(letterCode)
                                .arg(numericCode)
                                .arg(CBRCodeMap::filePath()));

    const auto host = std::make_shared<TDefaultOutIntf>(store);
    if (progress)
        QObject::connect(host.get(), &TDefaultOutIntf::progressChanged, host.get(), progress);
    TCBRUpdatePlug plug(std::make_shared<GivenDays>(DayRange{firstDay, lastDay}));
    plug.Initialize();
    plug.SetCalBackIntf(host);
    if (const std::optional<InetConnetOpt> options = StoredConnectOptions())
        plug.SetConnectOptoins(*options);
    CostomOptinsAndParam options;
    options.Country = QStringLiteral("Russia");
    options.CurrencyDeciminal = CBRRoubleCode;
    options.ToCurrencyDeciminal = numericCode;
    plug.SetCustomOptoins(options);
    plug.Execute();
    // The number stored is read from the plug-in after the run; Execute's own result is not used.
    return plug.LastStored();
}

} // namespace UnattendedUpdate
