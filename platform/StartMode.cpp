#include "platform/StartMode.h"

#include <algorithm>

namespace {

bool isSwitch(const QString &argument, QLatin1StringView name)
{
    return (argument.startsWith(QLatin1Char('/')) || argument.startsWith(QLatin1Char('-')))
           && QStringView(argument).mid(1).compare(name, Qt::CaseInsensitive) == 0;
}

bool hasSwitch(const QStringList &arguments, QLatin1StringView name)
{
    return std::any_of(arguments.cbegin(), arguments.cend(),
                       [name](const QString &argument) { return isSwitch(argument, name); });
}

const QLatin1StringView updateRates("UPDATERATES");

} // namespace

StartMode StartModeFromArguments(const QStringList &arguments)
{
    if (hasSwitch(arguments, updateRates))
        return StartMode::UpdateRates;
    if (hasSwitch(arguments, QLatin1StringView("REGSERVER")))
        return StartMode::Register;
    if (hasSwitch(arguments, QLatin1StringView("UNREGSERVER")))
        return StartMode::Unregister;
    if (hasSwitch(arguments, QLatin1StringView("AUTOMATION")) || hasSwitch(arguments, QLatin1StringView("EMBEDDING")))
        return StartMode::Automation;
    return StartMode::Normal;
}

QStringList UpdateRatesArguments(const QStringList &arguments)
{
    const auto at = std::find_if(arguments.cbegin(), arguments.cend(),
                                 [](const QString &argument) { return isSwitch(argument, updateRates); });
    return at == arguments.cend() ? QStringList() : QStringList(at + 1, arguments.cend());
}
