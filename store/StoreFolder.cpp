/*
 * Chooses the data folder and guards its permissions. path() always prefers a store that already
 * exists to a new empty one. requireWritable turns an existing folder that cannot be written into
 * a message naming the folder and the errno cause. makePrivate narrows the modes of the folder and
 * everything in it.
 */
#include "store/StoreFolder.h"

#include "platform/ProgramFolder.h"
#include "platform/TessaranError.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace StoreFolder {

namespace {

QString userDataFolder()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QStringLiteral("/Tessaran/data"));
}

bool writable(const QString &folder)
{
    // access() checks the folder for the real user. A folder that does not exist also answers
    // false, because access fails for it.
    return access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

} // namespace

QString path()
{
    // An installed copy's folders belong to the system: its store is the user's own.
    if (!ProgramFolder::installedSharePath().isEmpty())
        return userDataFolder();
    const QString program = ProgramFolder::path();
    const QString programData = QDir::cleanPath(program + QStringLiteral("/data"));
    if (QFileInfo::exists(programData))
        return programData;
    const QString userData = userDataFolder();
    // The program folder is chosen only when neither data folder exists and the program folder can
    // be written. For example, a read-only build folder with no data/ gives the user folder, even
    // though that folder does not exist yet.
    if (QFileInfo::exists(userData) || !writable(program))
        return userData;
    return programData;
}

void requireWritable(const QString &dataFolder)
{
    if (!QFileInfo::exists(dataFolder) || writable(dataFolder))
        return;
    // errno still holds the cause from the access() call in writable(), because nothing runs
    // between that failing call and this line.
    const int error = errno;
    throw TessaranError(QStringLiteral("The store in the data folder %1 cannot be opened: the folder cannot be "
                                       "written (%2). Make it writable again; the program does not start an "
                                       "empty store elsewhere.")
                            .arg(QDir::toNativeSeparators(dataFolder), QString::fromLocal8Bit(std::strerror(error))));
}

void makePrivate(const QString &dataFolder)
{
    chmod(QFile::encodeName(dataFolder).constData(), 0700);
    QDirIterator it(dataFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Symbolic links are skipped because chmod follows links, and following one could change
        // the mode of a file outside the store.
        if (entry.isSymLink())
            continue;
        chmod(QFile::encodeName(entry.filePath()).constData(), entry.isDir() ? 0700 : 0600);
    }
}

} // namespace StoreFolder
