/*
 * Holds the published automation interfaces as static tables, each built once on first use. The
 * main interface has methods and properties; Tessaran.Updates has update methods and two extra
 * members. Each entry pairs a bus name, a dispatch identifier and typed inputs with a function
 * that reads the call's arguments by position and calls TTessaranAutomation. The introspection XML
 * is generated from the same tables. So the signatures checked on calls and the documents written
 * at registration share one source. Lookups are linear searches by exact name.
 */
#include "automation/InterfaceTable.h"

#include "automation/TTessaranAutomation.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace InterfaceTable {

namespace {

using Server = TTessaranAutomation;
using Args = QVariantList;

QString text(const Args &args, int index)
{
    // Callers must pass at least index + 1 arguments, since QList::at does not check the range.
    return args.at(index).toString();
}

QList<Member> buildMembers()
{
    const Input country{QStringLiteral("Country"), 's'};
    const Input param1{QStringLiteral("Param1"), 's'};
    const Input param2{QStringLiteral("Param2"), 's'};
    return {
        {QStringLiteral("GetCurrencyList"), 203, {},
         [](Server &s, const Args &) { return s.GetCurrencyList(); }, true},
        {QStringLiteral("GetCountryList"), 204, {},
         [](Server &s, const Args &) { return s.GetCountryList(); }, true},
        {QStringLiteral("GetNDSListByCountry"), 201, {country},
         [](Server &s, const Args &a) { return s.GetNDSListByCountry(text(a, 0)); }},
        {QStringLiteral("GetMinimumWageListByCountry"), 205, {country},
         [](Server &s, const Args &a) { return s.GetMinimumWageListByCountry(text(a, 0)); }},
        {QStringLiteral("GetInflationIndexByCountry"), 206, {country},
         [](Server &s, const Args &a) { return s.GetInflationIndexByCountry(text(a, 0)); }},
        {QStringLiteral("GetFederalFundsRateByCountry"), 207, {country},
         [](Server &s, const Args &a) { return s.GetFederalFundsRateByCountry(text(a, 0)); }},
        {QStringLiteral("GetCurrencyListByField"), 208, {{QStringLiteral("Field"), 's'}},
         [](Server &s, const Args &a) { return s.GetCurrencyListByField(text(a, 0)); }, true},
        {QStringLiteral("RefenceExecSql"), 209, {{QStringLiteral("SQL"), 's'}},
         [](Server &s, const Args &a) { return s.RefenceExecSql(text(a, 0)); }},
        {QStringLiteral("GetExchangeRateList"), 210, {param1, param2},
         [](Server &s, const Args &a) { return s.GetExchangeRateList(text(a, 0), text(a, 1)); }, true},
        {QStringLiteral("GetLetterCodeBySpecName"), 211, {{QStringLiteral("FieldName"), 's'}, {QStringLiteral("Name"), 's'}},
         [](Server &s, const Args &a) { return s.GetLetterCodeBySpecName(text(a, 0), text(a, 1)); }},
        {QStringLiteral("GetExchangeRateByDate"), 213, {param1, param2, {QStringLiteral("Param3"), 'd'}},
         [](Server &s, const Args &a) { return s.GetExchangeRateByDate(text(a, 0), text(a, 1), a.at(2).toDouble()); }, true},
    };
}

QStringList ratesByDates(Server &s, const Args &a)
{
    // The bus hands an array of doubles over unconverted.
    const QList<double> dates = qdbus_cast<QList<double>>(a.at(2));
    // qdbus_cast turns the ad argument into a QList<double>, which is then passed on to the
    // server.
    return s.GetExchangeRatesByDates(text(a, 0), text(a, 1), dates);
}

QList<UpdateMethod> buildUpdateMethods()
{
    // Each update lambda forwards the progress callback unchanged, and the arguments are read in
    // the order of the inputs listed beside it.
    const Input letterCode{QStringLiteral("LetterCode"), 's'};
    const Input firstDay{QStringLiteral("FirstDay"), 's'};
    const Input lastDay{QStringLiteral("LastDay"), 's'};
    return {
        {UpdateExchangeRatesName, {letterCode, firstDay, lastDay},
         [](Server &s, const Args &a, const std::function<void(int, int)> &progress) {
             return s.UpdateExchangeRates(text(a, 0), text(a, 1), text(a, 2), progress);
         }},
        {UpdateExchangeRatesFromName, {{QStringLiteral("Source"), 's'}, letterCode, firstDay, lastDay},
         [](Server &s, const Args &a, const std::function<void(int, int)> &progress) {
             return s.UpdateExchangeRatesFrom(text(a, 0), text(a, 1), text(a, 2), text(a, 3), progress);
         }},
    };
}

QList<Property> buildProperties()
{
    // The last field is setterPrompts: it is true only for Devmode, whose setter waits for the
    // developer key prompt.
    return {
        {QStringLiteral("Visible"), 202, [](Server &s) { return s.Visible(); },
         [](Server &s, bool value) { s.setVisible(value); }, false},
        {QStringLiteral("Devmode"), 212, [](Server &s) { return s.Devmode(); },
         [](Server &s, bool value) { s.setDevmode(value); }, true},
    };
}

QString annotation(const QString &name, const QString &value, const QString &indent)
{
    // For example, the name Tessaran.DispId, the value 202 and six spaces give the line `
    // <annotation name="Tessaran.DispId" value="202"/>` with a newline.
    return QStringLiteral("%1<annotation name=\"%2\" value=\"%3\"/>\n").arg(indent, name, value);
}

QString typeCode(const Input &input)
{
    const QString code(QChar::fromLatin1(input.type));
    // For example, an array of 'd' gives "ad", and a plain 's' stays "s".
    return input.array ? QLatin1Char('a') + code : code;
}

// One <arg>; a signal's arguments have no direction.
QString argXml(const Input &arg, const QString &direction)
{
    const QString in = QStringLiteral("      ");
    QString element = QStringLiteral("<arg name=\"%1\" type=\"%2\"").arg(arg.name, typeCode(arg));
    if (!direction.isEmpty())
        element += QStringLiteral(" direction=\"%1\"").arg(direction);
    // A date input carries a child annotation Tessaran.Type DATE, so its element is opened and
    // closed rather than self-closed.
    if (arg.type == 'd')
        return in + element + QStringLiteral(">\n")
               + annotation(QStringLiteral("Tessaran.Type"), QStringLiteral("DATE"), in + QStringLiteral("  "))
               + in + QStringLiteral("</arg>\n");
    return in + element + QStringLiteral("/>\n");
}

QString methodXml(const QString &name, const QString &annotations, const QList<Input> &inputs, const Input &output)
{
    // Annotations come first, then every input with direction in, and the single output last with
    // direction out.
    QString xml = QStringLiteral("    <method name=\"%1\">\n").arg(name) + annotations;
    for (const Input &input : inputs)
        xml += argXml(input, QStringLiteral("in"));
    xml += argXml(output, QStringLiteral("out"));
    xml += QStringLiteral("    </method>\n");
    return xml;
}

QString memberXml(const Member &member)
{
    return methodXml(member.name,
                     annotation(QStringLiteral("Tessaran.DispId"), QString::number(member.dispId), QStringLiteral("      ")),
                     member.inputs, member.output);
}

QString propertyXml(const Property &property)
{
    // Properties are always published as type b with readwrite access, whatever their getter and
    // setter do.
    return QStringLiteral("    <property name=\"%1\" type=\"b\" access=\"readwrite\">\n").arg(property.name)
           + annotation(QStringLiteral("Tessaran.DispId"), QString::number(property.dispId), QStringLiteral("      "))
           + QStringLiteral("    </property>\n");
}

QString interfaceXml(const QString &interfaceName)
{
    const QString in = QStringLiteral("    ");
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(interfaceName);
    // The main interface gets fixed identifier and doc annotations, followed by the names of
    // memberOrder. Each name is tried as a method first and then as a property.
    if (interfaceName == InterfaceName) {
        xml += annotation(QStringLiteral("Tessaran.Uuid"), QStringLiteral("{B87E668C-F2BD-44DB-A96D-B43E84439CD8}"), in);
        xml += annotation(QStringLiteral("Tessaran.DocString"),
                          QStringLiteral("Dispatch interface for TesaranAutomation Object"), in);
        for (const QString &name : memberOrder()) {
            if (const Member *member = findMember(name))
                xml += memberXml(*member);
            else if (const Property *property = findProperty(name))
                xml += propertyXml(*property);
        }
    } else if (interfaceName == UpdatesInterfaceName) {
        // All update methods answer u Stored. The extra members follow with their own outputs, and
        // last comes the Progress signal with two int arguments and no direction.
        for (const UpdateMethod &method : updateMethods())
            xml += methodXml(method.name, QString(), method.inputs, {QStringLiteral("Stored"), 'u'});
        for (const Member &member : updatesMembers())
            xml += methodXml(member.name, QString(), member.inputs, member.output);
        xml += QStringLiteral("    <signal name=\"%1\">\n").arg(ProgressSignalName)
               + argXml({QStringLiteral("Value"), 'i'}, QString()) + argXml({QStringLiteral("Count"), 'i'}, QString())
               + QStringLiteral("    </signal>\n");
    } else {
        // Any other name, the events interface included, gets only the events identifier
        // annotations and no members.
        xml += annotation(QStringLiteral("Tessaran.Uuid"), QStringLiteral("{10AF9746-AC04-4769-80CC-0A42ECF9C367}"), in);
        xml += annotation(QStringLiteral("Tessaran.DocString"),
                          QStringLiteral("Events interface for TesaranAutomation Object"), in);
    }
    xml += QStringLiteral("  </interface>\n");
    return xml;
}

} // namespace

// For example, the inputs s, s and an array of d give "ssad".
QString signature(const QList<Input> &inputs)
{
    QString result;
    for (const Input &input : inputs)
        result += typeCode(input);
    return result;
}

QString Member::signature() const
{
    return InterfaceTable::signature(inputs);
}

QString UpdateMethod::signature() const
{
    return InterfaceTable::signature(inputs);
}

const QList<UpdateMethod> &updateMethods()
{
    // A function-local static is initialised once even under concurrent first calls, so the
    // references and pointers handed out stay valid for the rest of the process.
    static const QList<UpdateMethod> list = buildUpdateMethods();
    return list;
}

const UpdateMethod *findUpdateMethod(const QString &name)
{
    for (const UpdateMethod &method : updateMethods()) {
        if (method.name == name)
            return &method;
    }
    return nullptr;
}

const Member &ratesByDatesMember()
{
    // dispId 0 is never published, because the updates interface XML adds no DispId annotation.
    // The member reads the store only and answers an array of strings (as).
    static const Member member{GetExchangeRatesByDatesName,
                               0,
                               {{QStringLiteral("incur"), 's'}, {QStringLiteral("outcur"), 's'}, {QStringLiteral("dates"), 'd', true}},
                               ratesByDates,
                               true,
                               {QStringLiteral("Value"), 's', true}};
    return member;
}

const QList<Member> &updatesMembers()
{
    // The list holds a copy of ratesByDatesMember, so findUpdatesMember returns a pointer into
    // this list, not to that function's object.
    static const QList<Member> list{
        ratesByDatesMember(),
        {ExportExchangeRatesName,
         0,
         {{QStringLiteral("incur"), 's'}, {QStringLiteral("outcur"), 's'}, {QStringLiteral("FirstDay"), 's'},
          {QStringLiteral("LastDay"), 's'}},
         [](Server &s, const Args &a) { return s.ExportExchangeRates(text(a, 0), text(a, 1), text(a, 2), text(a, 3)); },
         true,
         {QStringLiteral("Csv"), 's'}},
    };
    return list;
}

const Member *findUpdatesMember(const QString &name)
{
    for (const Member &member : updatesMembers()) {
        if (member.name == name)
            return &member;
    }
    return nullptr;
}

const QList<Member> &members()
{
    static const QList<Member> list = buildMembers();
    return list;
}

const Member *findMember(const QString &name)
{
    for (const Member &member : members()) {
        if (member.name == name)
            return &member;
    }
    return nullptr;
}

const QList<Property> &properties()
{
    static const QList<Property> list = buildProperties();
    return list;
}

const Property *findProperty(const QString &name)
{
    for (const Property &property : properties()) {
        if (property.name == name)
            return &property;
    }
    return nullptr;
}

const QStringList &memberOrder()
{
    // The resulting order is Visible, then the methods of buildMembers up to
    // GetLetterCodeBySpecName, then Devmode, then GetExchangeRateByDate.
    static const QStringList order = [] {
        QStringList names;
        for (const Member &member : members())
            names << member.name;
        // Visible opens the interface; Devmode sits before GetExchangeRateByDate.
        names.prepend(QStringLiteral("Visible"));
        names.insert(names.indexOf(QStringLiteral("GetExchangeRateByDate")), QStringLiteral("Devmode"));
        return names;
    }();
    return order;
}

QStringList interfaceNames()
{
    // This order fixes both the order of interfaces in interfacesXml and the set of interface
    // files registration writes and removes.
    return {InterfaceName, EventsInterfaceName, UpdatesInterfaceName};
}

QString interfacesXml()
{
    QString xml;
    for (const QString &name : interfaceNames())
        xml += interfaceXml(name);
    return xml;
}

QString interfaceDocument(const QString &interfaceName)
{
    // Wraps one interface in the standard D-Bus introspection doctype and a node element; an
    // unknown name gets the events-style interface.
    return QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                          " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
                          "<node>\n")
           + interfaceXml(interfaceName) + QStringLiteral("</node>\n");
}

} // namespace InterfaceTable
