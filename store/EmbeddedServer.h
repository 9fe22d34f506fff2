#pragma once

#include <QString>

// The MariaDB server embedded in this process. It can be started once per process,
// on one data folder; the library is shut down cleanly at exit.
namespace EmbeddedServer {

// Starts the server unless it runs; throws when it runs on another data folder or
// cannot start.
void start(const QString &baseFolder, const QString &dataFolder);

} // namespace EmbeddedServer
