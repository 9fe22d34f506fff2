#include "StartMode.h"

namespace {

bool hasSwitch(const QStringList &arguments, QLatin1StringView name)
{
    for (const QString &argument : arguments) {
        if ((argument.startsWith(QLatin1Char('/')) || argument.startsWith(QLatin1Char('-')))
            && QStringView(argument).mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

StartMode StartModeFromArguments(const QStringList &arguments)
{
    if (hasSwitch(arguments, QLatin1StringView("REGSERVER")))
        return StartMode::Register;
    if (hasSwitch(arguments, QLatin1StringView("UNREGSERVER")))
        return StartMode::Unregister;
    if (hasSwitch(arguments, QLatin1StringView("AUTOMATION")) || hasSwitch(arguments, QLatin1StringView("EMBEDDING")))
        return StartMode::Automation;
    return StartMode::Normal;
}
