#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class TTessaranAutomation;

// The automation interface as it is published on the session bus: the members with
// their names, order, argument types and dispatch identifiers, and the introspection
// XML built from them (our type library).
namespace InterfaceTable {

inline const QString BusName = QStringLiteral("Tessaran.TesaranAutomation");
inline const QString ObjectPath = QStringLiteral("/TesaranAutomation");
inline const QString InterfaceName = QStringLiteral("Tessaran.ITesaranAutomation");
inline const QString EventsInterfaceName = QStringLiteral("Tessaran.ITesaranAutomationEvents");
// Unattended updates on the same object: the methods UpdateExchangeRates(s LetterCode,
// s FirstDay, s LastDay) -> (u Stored) from the central bank and
// UpdateExchangeRatesFrom(s Source, s LetterCode, s FirstDay, s LastDay) -> (u Stored),
// days as yyyy-mm-dd, and the signal Progress(i Value, i Count) of the running update.
inline const QString UpdatesInterfaceName = QStringLiteral("Tessaran.Updates");
inline const QString UpdateExchangeRatesName = QStringLiteral("UpdateExchangeRates");
inline const QString UpdateExchangeRatesFromName = QStringLiteral("UpdateExchangeRatesFrom");
inline const QString ProgressSignalName = QStringLiteral("Progress");
// Many days of one pair in one call, on the updates' interface:
// GetExchangeRatesByDates(s incur, s outcur, ad dates) -> (as), each date answered as
// GetExchangeRateByDate answers it, at most MaxDatesPerCall dates.
inline const QString GetExchangeRatesByDatesName = QStringLiteral("GetExchangeRatesByDates");
inline constexpr int MaxDatesPerCall = 10000;
// A pair's rates between two days as CSV, on the updates' interface:
// ExportExchangeRates(s incur, s outcur, s FirstDay, s LastDay) -> (s).
inline const QString ExportExchangeRatesName = QStringLiteral("ExportExchangeRates");
// The one error name of every failed member; the error's text is the message.
inline const QString UnexpectedErrorName = QStringLiteral("Tessaran.Error.Unexpected");

struct Input
{
    QString name;
    char type; // D-Bus type code: 's' text, 'd' OLE date serial
    bool array = false; // an array of them
};

// The D-Bus signature of inputs, e.g. "ssd".
QString signature(const QList<Input> &inputs);

struct Member
{
    QString name;
    int dispId;
    QList<Input> inputs;
    std::function<QVariant(TTessaranAutomation &, const QVariantList &)> invoke;
    // Reads the store through statements of its own and touches neither the window nor
    // the lists it shows: safe to answer on the bus's own thread.
    bool readsStoreOnly = false;
    Input output{QStringLiteral("Value"), 's'};

    QString signature() const;
};

// A read-write property of type b (Visible, Devmode), reached through
// org.freedesktop.DBus.Properties.
struct Property
{
    QString name;
    int dispId;
    std::function<bool(TTessaranAutomation &)> get;
    std::function<void(TTessaranAutomation &, bool)> set;
    // A setter that opens a prompt runs after the call was read, and answers when the
    // prompt is closed.
    bool setterPrompts;
};

// A method of Tessaran.Updates: it runs an update, reporting each progress to `progress`,
// and answers how many rates were stored.
struct UpdateMethod
{
    QString name;
    QList<Input> inputs;
    std::function<unsigned(TTessaranAutomation &, const QVariantList &, const std::function<void(int, int)> &progress)>
        invoke;

    QString signature() const;
};

// The methods of Tessaran.Updates, in interface order.
const QList<UpdateMethod> &updateMethods();
const UpdateMethod *findUpdateMethod(const QString &name);

// GetExchangeRatesByDates, of the updates' interface.
const Member &ratesByDatesMember();
// The members of the updates' interface that answer as the automation interface's do
// (GetExchangeRatesByDates, ExportExchangeRates), in interface order; null for another name.
const QList<Member> &updatesMembers();
const Member *findUpdatesMember(const QString &name);

// The methods, in interface order.
const QList<Member> &members();
const Member *findMember(const QString &name);
const QList<Property> &properties();
const Property *findProperty(const QString &name);
// Every member name, properties included, in interface order.
const QStringList &memberOrder();

// The interfaces as <interface> elements: what the object adds to its introspection.
QString interfacesXml();
// A complete introspection document holding one of the interfaces.
QString interfaceDocument(const QString &interfaceName);
QStringList interfaceNames();

} // namespace InterfaceTable
