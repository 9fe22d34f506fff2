/*
 * Runs a bank plug-in without a window for one currency and a given range of days. run checks the
 * source name and the currency's letter code against the store, fills the plug-in's options and
 * picks the ECB or the CBR plug-in. runPlug wires a fresh TDefaultOutIntf to the store and to the
 * optional progress function, then configures and executes the plug-in. GivenDays stands in for
 * the dialog: it answers the days it was built with and turns every message into a TessaranError,
 * so a run that would stop to ask fails instead.
 */
#include "plugins/host/UnattendedUpdate.h"

#include "plugins/BankSettings.h"
#include "plugins/CBRCodeMap.h"
#include "plugins/TCBRUpdatePlug.h"
#include "plugins/host/TDefaultOutIntf.h"
#include "plugins/TECBUpdatePlug.h"
#include "store/Tdm.h"
#include "platform/TessaranError.h"
#include "platform/TextExcerpt.h"

#include <algorithm>

namespace {

// The days were chosen beforehand; a run that would stop to tell something fails instead.
class GivenDays : public iUpdateFront
{
public:
    explicit GivenDays(const DayRange &days) : m_days(days) {}

    // The offered range is ignored; the run always gets the days given to run.
    std::optional<DayRange> AskDays(const DayRange &) override { return m_days; }
    // Throwing ends the plug-in's run at the point where it would have shown a message.
    void Tell(const LocalizedText &text) override { throw TessaranError(text); }

private:
    DayRange m_days;
};

template <class Plug>
int runPlug(Tdm &store, const std::shared_ptr<iUpdateFront> &front, const CostomOptinsAndParam &options,
            const std::function<void(int value, int count)> &progress)
{
    // A new host per run, so its step, timers and committed days start empty.
    const auto host = std::make_shared<TDefaultOutIntf>(store);
    if (progress)
        QObject::connect(host.get(), &TDefaultOutIntf::progressChanged, host.get(), progress);
    Plug plug(front);
    // The plug-in is set up in this order before Execute: initialized, given the callback, the
    // stored connection options when there are any, then the currency options.
    plug.Initialize();
    plug.SetCalBackIntf(host);
    // Without stored options the plug-in keeps the connection settings it has.
    if (const std::optional<InetConnetOpt> connection = StoredConnectOptions())
        plug.SetConnectOptoins(*connection);
    plug.SetCustomOptoins(options);
    plug.Execute();
    // The count of stored rates comes from the plug-in, not from the host.
    return plug.LastStored();
}

} // namespace

namespace UnattendedUpdate {

const QStringList &sourceNames()
{
    // Built once on first use and shared by every call.
    static const QStringList names{QStringLiteral("CBR"), QStringLiteral("ECB")};
    return names;
}

int run(Tdm &store, const QString &source, const QString &letterCode, const QDate &firstDay, const QDate &lastDay,
        const std::function<void(int value, int count)> &progress)
{
    // Upper-cased so that "ecb" or "Cbr" names a source as well.
    const QString name = source.toUpper();
    if (!sourceNames().contains(name))
        throw TessaranError(QStringLiteral("No source of rates is named \"%1\"; the sources are %2")
                                .arg(TextExcerpt(source), sourceNames().join(QStringLiteral(" and "))));
    const int numericCode = store.NumericCodeByLetter(letterCode);
    // The store answers 0 for a letter code it does not know.
    if (numericCode == 0)
        throw TessaranError(QStringLiteral("No currency has the letter code \"%1\"").arg(TextExcerpt(letterCode)));
    const auto front = std::make_shared<GivenDays>(DayRange{firstDay, lastDay});
    CostomOptinsAndParam options;
    options.ToCurrencyDeciminal = numericCode;
    // At most one letter fewer than the array holds, so the copy never runs past it; with an array
    // of 4, "USDX" copies "USD". Characters outside Latin-1 become '?' in toLatin1.
    const QByteArray letters = letterCode.toLatin1().left(int(options.ToCurrencyLetter.size()) - 1);
    std::copy(letters.cbegin(), letters.cend(), options.ToCurrencyLetter.begin());
    // The ECB branch skips the CBR code-map check: any currency known to the store is passed to
    // the plug-in.
    if (name == QLatin1String("ECB")) {
        options.Country = QStringLiteral("The euro area");
        options.CurrencyDeciminal = ECBEuroCode;
        return runPlug<TECBUpdatePlug>(store, front, options, progress);
    }
    // A currency the store knows may still have no central-bank code; the run is refused before
    // the plug-in starts.
    if (CBRCodeMap::bankCode(numericCode) == CBRCodeMap::Unsupported)
        throw TessaranError(QStringLiteral("The central bank publishes no rates of %1 (%2 has no entry in %3)")
                                .arg(letterCode)
                                .arg(numericCode)
                                .arg(CBRCodeMap::filePath()));
    options.Country = QStringLiteral("Russia");
    options.CurrencyDeciminal = CBRRoubleCode;
    return runPlug<TCBRUpdatePlug>(store, front, options, progress);
}

} // namespace UnattendedUpdate
