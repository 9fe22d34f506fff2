/*
 * Connects once from the given option file to prove a server answers, reporting how it was
 * reached.
 */
#include "store/ServerCheck.h"

#include "store/EmbeddedConnection.h"

namespace ServerCheck {

QString reach(const QString &optionFile)
{
    EmbeddedConnection connection;
    connection.setServer(true);
    connection.setOptionFile(optionFile);
    connection.databaseNames();
    return connection.serverName();
}

} // namespace ServerCheck
