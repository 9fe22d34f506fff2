#pragma once

#include <QString>

// Registration of the automation server with the user's session bus: the activation
// file for the bus name (the bus starts the program with "-Embedding" when a client
// calls it) and the interface descriptions, under $XDG_DATA_HOME/dbus-1/.
// Failures throw TessaranError.
namespace ServerRegistration {

QString serviceFilePath();
QString interfaceFilePath(const QString &interfaceName);

void registerServer(const QString &executable);
void unregisterServer();

} // namespace ServerRegistration
