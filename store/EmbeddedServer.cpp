#include "EmbeddedServer.h"

#include "DatabaseThread.h"

#include "TessaranError.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>
#include <mysql.h>
#include <vector>

namespace EmbeddedServer {

namespace {

QString &runningDataFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void start(const QString &baseFolder, const QString &dataFolder)
{
    const QString data = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
    if (!runningDataFolder().isEmpty()) {
        if (runningDataFolder() != data)
            throw TessaranError(QStringLiteral("The database server already runs on the data folder %1").arg(runningDataFolder()));
        return;
    }
    if (!QDir().mkpath(data))
        throw TessaranError(QStringLiteral("Cannot create the data folder %1").arg(data));

    const std::vector<QByteArray> options = {
        QByteArrayLiteral("tessaran"),
        // Only the program's own options: a system MariaDB's option files name
        // plug-ins and settings this server does not have.
        QByteArrayLiteral("--no-defaults"),
        "--basedir=" + QFile::encodeName(QDir::cleanPath(baseFolder)),
        "--datadir=" + QFile::encodeName(data),
        QByteArrayLiteral("--lower-case-table-names=1"),
        QByteArrayLiteral("--character-set-server=utf8mb4"),
        QByteArrayLiteral("--collation-server=utf8mb4_general_ci"),
        QByteArrayLiteral("--default-storage-engine=InnoDB"),
        // Keep the server's notes off the user's terminal, in a log beside the data;
        // errors reach callers as exceptions.
        QByteArrayLiteral("--log-warnings=0"),
        "--log-error=" + QFile::encodeName(data + QStringLiteral("/server.log")),
        QByteArrayLiteral("--innodb-buffer-pool-dump-at-shutdown=0"),
        QByteArrayLiteral("--skip-name-resolve"),
        QByteArrayLiteral("--innodb-buffer-pool-size=128M"),
    };
    std::vector<char *> argv;
    for (const QByteArray &o : options)
        argv.push_back(const_cast<char *>(o.constData()));
    argv.push_back(nullptr);
    static const char *groups[] = {"embedded", "server", "tessaran_server", nullptr};
    int failed = 0;
    DatabaseThread::run([&] {
        // --log-error points the process's stderr at the log; the program keeps its own.
        const int programStderr = dup(STDERR_FILENO);
        failed = mysql_library_init(int(options.size()), argv.data(), const_cast<char **>(groups));
        if (programStderr >= 0) {
            dup2(programStderr, STDERR_FILENO);
            close(programStderr);
        }
    });
    if (failed != 0)
        throw TessaranError(QStringLiteral("The embedded database server could not start on the data folder %1").arg(data));
    runningDataFolder() = data;
    DatabaseThread::runAtExit([] { mysql_library_end(); });
}

} // namespace EmbeddedServer
