/*
 * Classifies the command line into a StartMode and splits out a command's own arguments. The first
 * UPDATERATES or EXPORTRATES switch divides the list: UnknownSwitch checks only the arguments
 * before it, and argumentsAfter hands everything behind it to the command, so switches such as -o
 * or -Source there are never judged here.
 */
#include "platform/StartMode.h"

#include <algorithm>

namespace {

bool looksLikeSwitch(const QString &argument)
{
    // A lone "-" or "/" is a plain argument. Any longer word starting with either counts, so a
    // "-5" before a command is an unknown switch.
    return argument.size() > 1 && (argument.startsWith(QLatin1Char('/')) || argument.startsWith(QLatin1Char('-')));
}

bool isSwitch(const QString &argument, QLatin1StringView name)
{
    // The name is compared from the second character on, so /updaterates and -UpdateRates both
    // match.
    return looksLikeSwitch(argument) && QStringView(argument).mid(1).compare(name, Qt::CaseInsensitive) == 0;
}

const QLatin1StringView updateRates("UPDATERATES");
const QLatin1StringView exportRates("EXPORTRATES");
const QLatin1StringView knownSwitches[] = {QLatin1StringView("AUTOMATION"), QLatin1StringView("EMBEDDING"),
                                           QLatin1StringView("REGSERVER"), QLatin1StringView("UNREGSERVER"),
                                           updateRates, exportRates};

// Where the first command switch stands; the end when there is none.
QStringList::const_iterator commandAt(const QStringList &arguments)
{
    return std::find_if(arguments.cbegin(), arguments.cend(), [](const QString &argument) {
        return isSwitch(argument, updateRates) || isSwitch(argument, exportRates);
    });
}

bool hasSwitch(QStringList::const_iterator begin, QStringList::const_iterator end, QLatin1StringView name)
{
    return std::any_of(begin, end, [name](const QString &argument) { return isSwitch(argument, name); });
}

QStringList argumentsAfter(const QStringList &arguments, QLatin1StringView command)
{
    const auto at = commandAt(arguments);
    // Empty unless the first command is the one asked for: for "-ExportRates EUR USD",
    // UpdateRatesArguments gives nothing.
    return at == arguments.cend() || !isSwitch(*at, command) ? QStringList() : QStringList(at + 1, arguments.cend());
}

} // namespace

StartMode StartModeFromArguments(const QStringList &arguments)
{
    // Checked first, so an unknown switch wins even over a command.
    if (!UnknownSwitch(arguments).isEmpty())
        return StartMode::Usage;
    const auto command = commandAt(arguments);
    // Only the first command counts: "-ExportRates a b -UpdateRates" is an export.
    if (command != arguments.cend())
        return isSwitch(*command, updateRates) ? StartMode::UpdateRates : StartMode::ExportRates;
    const auto begin = arguments.cbegin();
    const auto end = arguments.cend();
    // Position does not matter here: "-Embedding -RegServer" registers.
    if (hasSwitch(begin, end, QLatin1StringView("REGSERVER")))
        return StartMode::Register;
    if (hasSwitch(begin, end, QLatin1StringView("UNREGSERVER")))
        return StartMode::Unregister;
    if (hasSwitch(begin, end, QLatin1StringView("AUTOMATION")) || hasSwitch(begin, end, QLatin1StringView("EMBEDDING")))
        return StartMode::Automation;
    return StartMode::Normal;
}

QStringList UpdateRatesArguments(const QStringList &arguments)
{
    return argumentsAfter(arguments, updateRates);
}

QStringList ExportRatesArguments(const QStringList &arguments)
{
    return argumentsAfter(arguments, exportRates);
}

QString UnknownSwitch(const QStringList &arguments)
{
    // Switches after the command are its arguments and are not looked at.
    const auto end = commandAt(arguments);
    const auto unknown = std::find_if(arguments.cbegin(), end, [](const QString &argument) {
        return looksLikeSwitch(argument)
               && std::none_of(std::cbegin(knownSwitches), std::cend(knownSwitches),
                               [&argument](QLatin1StringView name) { return isSwitch(argument, name); });
    });
    // Returned as typed, prefix included.
    return unknown == end ? QString() : *unknown;
}

QString StartUsage()
{
    return QStringLiteral(
        "usage: tessaran [-Automation | -Embedding | -RegServer | -UnregServer]\n"
        "       tessaran -UpdateRates <letter code> [<first day> [<last day>]] [-Source CBR|ECB]\n"
        "       tessaran -ExportRates <from> <to> [<first day> [<last day>]] [-o <file>]\n"
        "Switches start with \"-\" or \"/\", in any letter case; days are written as yyyy-mm-dd.\n");
}
