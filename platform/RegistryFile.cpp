/*
 * Loads the registry file and applies changes to it under a lock file, so processes editing it in
 * turn each start from the other's result. read opens the file and parses it with
 * RegistryData::fromJson. update takes the lock, reads through read, lets the caller's function
 * edit the contents, and writes only when that function reports a change.
 */
#include "platform/RegistryFile.h"

#include "platform/PrivateFile.h"
#include "platform/TessaranError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegistryFile {

namespace {

// A change holds the lock for milliseconds; waiting longer means something is stuck.
constexpr int lockWaitMs = 10000;

QString lockError(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::LockFailedError:
        return QStringLiteral("another process keeps it locked");
    case QLockFile::PermissionError:
        return QStringLiteral("permission denied");
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("unknown error");
}

void write(const QString &file, const RegistryData &data)
{
    // The settings hold a proxy's password: the file is the user's alone.
    PrivateFile::write(file, data.toJson(), QStringLiteral("the registry file"));
}

} // namespace

RegistryData read(const QString &file)
{
    // Opened without waiting: a FIFO or a device in its place would block the start.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A missing file, or a missing folder on its path, is an empty registry, not an error.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        return {};
    const auto unreadable = [&](const QString &reason) {
        return TessaranError(QStringLiteral("cannot read the registry file '%1' (%2)")
                                 .arg(QDir::toNativeSeparators(file), reason));
    };
    if (fd < 0)
        throw unreadable(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status{};
    // Checked on the open descriptor, so the file examined is the one then read.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw unreadable(QStringLiteral("it is not a regular file"));
    }
    QFile in;
    // On success QFile owns the descriptor and closes it; only on failure is it closed here.
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw unreadable(in.errorString());
    }
    // Parse faults gain the file's name here; the open and read faults above already carry it.
    try {
        return RegistryData::fromJson(in.readAll());
    } catch (const TessaranError &error) {
        throw TessaranError(QStringLiteral("the registry file '%1' is damaged: %2")
                                .arg(QDir::toNativeSeparators(file), error.message()));
    }
}

void update(const QString &file, const std::function<bool(RegistryData &)> &change)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        throw TessaranError(QStringLiteral("cannot create the folder '%1'").arg(QDir::toNativeSeparators(folder)));

    // The lock is released by its destructor when update returns or throws, after the write.
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs))
        throw TessaranError(QStringLiteral("cannot lock the registry file '%1' (%2)")
                                .arg(QDir::toNativeSeparators(file), lockError(lock.error())));

    // Re-read under the lock so that a change another process made since any earlier read is kept,
    // not overwritten.
    RegistryData data = read(file);
    if (change(data))
        write(file, data);
}

} // namespace RegistryFile
