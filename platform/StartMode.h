#pragma once

#include <QStringList>

// How the program was started, read from its command-line switches: "/" or "-"
// followed by the switch name in any letter case. The update command wins over the
// rest, registration over removal, removal over automation; anything else is a normal
// start.
enum class StartMode {
    Normal,
    Automation,  // "AUTOMATION" or "EMBEDDING" (the bus activates the server with "-Embedding")
    Register,    // "REGSERVER"
    Unregister,  // "UNREGSERVER"
    UpdateRates, // "UPDATERATES" <letter code> [<first day> [<last day>]]: a client, never a server
};

// arguments: the command line without the program name.
StartMode StartModeFromArguments(const QStringList &arguments);

// The arguments after the "UPDATERATES" switch.
QStringList UpdateRatesArguments(const QStringList &arguments);
