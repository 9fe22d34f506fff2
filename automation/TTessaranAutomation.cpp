/*
 * Implements the automation members on top of the store Tdm and an optional window. Read members
 * forward to store queries, with days given as OLE date serials and converted through OleDate.
 * Update and export members take days as yyyy-mm-dd text and check it. Updates then run
 * UnattendedUpdate, and exports build CSV with English captions in the format for programs.
 * Failures are thrown as TessaranError. The window properties read false without a window, and
 * only switching one on without a window throws.
 */
#include "automation/TTessaranAutomation.h"

#include "automation/AutomationWindow.h"
#include "platform/OleDate.h"
#include "store/Tdm.h"
#include "automation/InterfaceTable.h"
#include "platform/TessaranError.h"
#include "platform/TextExcerpt.h"
#include "plugins/host/UnattendedUpdate.h"
#include "csv/CsvFormat.h"
#include "exchange/RatesCsv.h"

namespace {

QDate isoDay(const QString &text, const char *which)
{
    // The format is strict, so a single-digit month or day is rejected, and the message quotes the
    // text through TextExcerpt.
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        throw TessaranError(QStringLiteral("The %1 day \"%2\" is not a day written as yyyy-mm-dd")
                                .arg(QLatin1String(which), TextExcerpt(text)));
    return day;
}

} // namespace

// The store is held by reference and must outlive this object.
TTessaranAutomation::TTessaranAutomation(Tdm &store)
    : m_store(store)
{
}

namespace {

QString withoutDisplay(const QString &what)
{
    return QStringLiteral("%1: this server runs without a display (neither DISPLAY nor WAYLAND_DISPLAY was set "
                          "when it started)").arg(what);
}

} // namespace

bool TTessaranAutomation::Visible() const
{
    // Without a window this reads false rather than failing.
    return m_window && m_window->isShown();
}

void TTessaranAutomation::setVisible(bool value)
{
    // Hiding without a window does nothing; only showing throws.
    if (m_window)
        m_window->setShown(value);
    else if (value)
        throw TessaranError(withoutDisplay(QStringLiteral("The main window cannot be shown")));
}

bool TTessaranAutomation::Devmode() const
{
    return m_window && m_window->devMode();
}

void TTessaranAutomation::setDevmode(bool value)
{
    // showDev(true) returns only after the key prompt is closed, so the setter blocks until then.
    if (m_window)
        m_window->showDev(value);
    else if (value)
        throw TessaranError(withoutDisplay(QStringLiteral("Developer mode cannot ask for its key")));
}

QString TTessaranAutomation::GetCurrencyList()
{
    // This is GetCurrencyListByField with the international currency field fixed.
    return m_store.GetCurrencyListByField(QStringLiteral("Currency_International"));
}

QString TTessaranAutomation::GetCountryList()
{
    return m_store.GetContryListByField(QStringLiteral("CountryName_International"));
}

QString TTessaranAutomation::GetNDSListByCountry(const QString &Country)
{
    return m_store.GetNDSListByCountry(Country);
}

QString TTessaranAutomation::GetMinimumWageListByCountry(const QString &Country)
{
    return m_store.GetMinimumWageListByCountry(Country);
}

QString TTessaranAutomation::GetInflationIndexByCountry(const QString &Country)
{
    return m_store.GetInflationIndexListByCounrty(Country);
}

QString TTessaranAutomation::GetFederalFundsRateByCountry(const QString &Country)
{
    return m_store.GetFederalFundsRateListByCounrty(Country);
}

QString TTessaranAutomation::GetCurrencyListByField(const QString &Field)
{
    return m_store.GetCurrencyListByField(Field);
}

QString TTessaranAutomation::RefenceExecSql(const QString &SQL)
{
    // The client's SQL runs as it stands: the server answers only on the user's own
    // session bus, to the user's own programs.
    m_store.ExecuteScript(SQL);
    // It answers the SQL text it was given, not a result of the script.
    return SQL;
}

QString TTessaranAutomation::GetExchangeRateList(const QString &Param1, const QString &Param2)
{
    return m_store.GetCurrencyListByLID(Param1, Param2);
}

QString TTessaranAutomation::GetLetterCodeBySpecName(const QString &FieldName, const QString &Name)
{
    return m_store.GetCurrencyIDbyName(FieldName, Name);
}

QString TTessaranAutomation::GetExchangeRateByDate(const QString &Param1, const QString &Param2, double Param3)
{
    return m_store.GetExchangeRateByDate(Param1, Param2, OleDate::toDateTime(Param3));
}

QStringList TTessaranAutomation::GetExchangeRatesByDates(const QString &incur, const QString &outcur,
                                                         const QList<double> &dates)
{
    // The limit is checked before any conversion; for example 10001 dates fail with the count in
    // the message.
    if (dates.size() > InterfaceTable::MaxDatesPerCall)
        throw TessaranError(QStringLiteral("%1 takes at most %2 dates, not %3")
                                .arg(InterfaceTable::GetExchangeRatesByDatesName)
                                .arg(InterfaceTable::MaxDatesPerCall)
                                .arg(dates.size()));
    QList<QDateTime> moments;
    moments.reserve(dates.size());
    for (double date : dates)
        moments << OleDate::toDateTime(date);
    return m_store.GetExchangeRatesByDates(incur, outcur, moments);
}

unsigned TTessaranAutomation::UpdateExchangeRates(const QString &LetterCode, const QString &FirstDay,
                                                  const QString &LastDay,
                                                  const std::function<void(int Value, int Count)> &progress)
{
    // The first name in sourceNames is the default source, so that list must not be empty for
    // first() to hold.
    return UpdateExchangeRatesFrom(UnattendedUpdate::sourceNames().first(), LetterCode, FirstDay, LastDay, progress);
}

unsigned TTessaranAutomation::UpdateExchangeRatesFrom(const QString &Source, const QString &LetterCode,
                                                      const QString &FirstDay, const QString &LastDay,
                                                      const std::function<void(int Value, int Count)> &progress)
{
    // Both days are checked here, so a bad day throws before UnattendedUpdate runs.
    const QDate first = isoDay(FirstDay, "first");
    const QDate last = isoDay(LastDay, "last");
    return unsigned(UnattendedUpdate::run(m_store, Source, LetterCode, first, last, progress));
}

QString TTessaranAutomation::ExportExchangeRates(const QString &incur, const QString &outcur, const QString &FirstDay,
                                                 const QString &LastDay)
{
    const QDate first = isoDay(FirstDay, "first");
    const QDate last = isoDay(LastDay, "last");
    // Equal days pass and export the rates of that single day.
    if (first > last)
        throw TessaranError(QStringLiteral("The first day (%1) is after the last day (%2). Nothing was exported.")
                                .arg(first.toString(QStringLiteral("dd.MM.yyyy")), last.toString(QStringLiteral("dd.MM.yyyy"))));
    // The rows of ExchangeRatesBetween become CSV text, which is answered whole to the caller.
    return RatesCsv::csv(m_store.ExchangeRatesBetween(incur, outcur, first, last), RatesCsv::englishCaptions(),
                         CsvFormat::forPrograms());
}
