#pragma once

#include <QStringList>

// How the program was started, read from its command-line switches: "/" or "-"
// followed by the switch name in any letter case. Registration wins over removal,
// removal over automation; anything else is a normal start.
enum class StartMode {
    Normal,
    Automation,  // "AUTOMATION" or "EMBEDDING" (the bus activates the server with "-Embedding")
    Register,    // "REGSERVER"
    Unregister,  // "UNREGSERVER"
};

// arguments: the command line without the program name.
StartMode StartModeFromArguments(const QStringList &arguments);
