#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The MariaDB server embedded in this process. It can be started once per process,
// on one data folder; the library is shut down cleanly at exit.
namespace EmbeddedServer {

// Starts the server unless it runs; throws when it runs on another data folder or
// cannot start, naming the data folder and the cause the server logged.
void start(const QString &baseFolder, const QString &dataFolder);

// Starts the library for connections to a MariaDB server only. The library starts an
// in-process server whatever connections it serves, and left to itself would start it
// on the system server's data folder with the system's options: it starts here on an
// empty private folder, with the program's options only and no storage engine that
// keeps files, and that folder goes at exit.
void startForServerConnections();

// The server's command line for a data folder: the program's own options only.
std::vector<QByteArray> options(const QString &baseFolder, const QString &dataFolder);

// Sets what the server reads from the environment (the modes of its files); called
// before initLibrary, and before a fork whose child calls it.
void prepareEnvironment();

// Starts the library on the calling thread with the options; the server's notes go to
// its log, the process keeps its stderr and its umask. Answers mysql_library_init's result.
int initLibrary(const std::vector<QByteArray> &options);

// The folder below the data folder that SELECT ... INTO OUTFILE and LOAD DATA may use.
QString fileExchangeFolder(const QString &dataFolder);

// The server's log in the data folder: server.log.
QString logFile(const QString &dataFolder);

// The size of the server's log in the data folder, and the last errors it wrote there
// after that point, one line each.
qint64 logSize(const QString &dataFolder);
QString loggedErrors(const QString &dataFolder, qint64 from);

} // namespace EmbeddedServer
