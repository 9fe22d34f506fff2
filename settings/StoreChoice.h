#pragma once

#include <QString>

// Which store the program opens: the embedded one in its data folder (the default), or
// the database on a MariaDB server named by the option files' [tessaran] group.
// The registry value "StoreServer" of settingsKeyPath() (0 or missing: embedded,
// 1: the server) chooses; the environment variable TESSARAN_STORE ("embedded" or
// "server") overrides it for one process.
namespace StoreChoice {

// Throws TessaranError for a TESSARAN_STORE of another text or an unreadable registry.
bool serverChosen();

// Stores the choice for the next starts.
void chooseServer(bool server);

} // namespace StoreChoice
