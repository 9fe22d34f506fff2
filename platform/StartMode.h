#pragma once

#include <QString>
#include <QStringList>

// How the program was started, read from its command-line switches: "/" or "-"
// followed by the switch name in any letter case. A command (updating or exporting
// rates) wins over the rest, registration over removal, removal over automation; no
// switch is a normal start. A switch the program does not know, before a command's own
// arguments, is a usage error: a typing error in a timer's command must not pass for a
// normal start.
enum class StartMode {
    Normal,
    Automation,  // "AUTOMATION" or "EMBEDDING" (the bus activates the server with "-Embedding")
    Register,    // "REGSERVER"
    Unregister,  // "UNREGSERVER"
    UpdateRates, // "UPDATERATES" <letter code> [<first day> [<last day>]]: a client, never a server
    ExportRates, // "EXPORTRATES" <from> <to> [<first day> [<last day>]] [-o <file>]: a client too
    Usage,       // a switch the program does not know
};

// arguments: the command line without the program name.
StartMode StartModeFromArguments(const QStringList &arguments);

// The arguments after the "UPDATERATES" switch.
QStringList UpdateRatesArguments(const QStringList &arguments);
// The arguments after the "EXPORTRATES" switch.
QStringList ExportRatesArguments(const QStringList &arguments);

// The first switch the program does not know, empty when there is none; the arguments
// of a command are its own to check.
QString UnknownSwitch(const QStringList &arguments);

// The short usage text the program prints on stderr for a usage error.
QString StartUsage();
