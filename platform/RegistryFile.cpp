#include "platform/RegistryFile.h"

#include "platform/TessaranError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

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

[[noreturn]] void writeFailed(const QString &file, const QString &reason)
{
    throw TessaranError(QStringLiteral("cannot write the registry file '%1' (%2)")
                            .arg(QDir::toNativeSeparators(file), reason));
}

void write(const QString &file, const RegistryData &data)
{
    // Unbuffered: a short write (full disk, file size limit) must show in the count written;
    // a buffered flush stops at a short write without reporting it, and commit would then
    // put a cut-off file in place of the old one. Without commit the temporary file goes.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        writeFailed(file, out.errorString());
    // The settings hold a proxy's password: the file is the user's alone.
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        writeFailed(file, out.errorString());
    const QByteArray json = data.toJson();
    const qint64 written = out.write(json);
    if (written < 0)
        writeFailed(file, out.errorString());
    if (written != json.size())
        writeFailed(file, QStringLiteral("only %1 of %2 bytes were written").arg(written).arg(json.size()));
    if (!out.commit())
        writeFailed(file, out.errorString());
}

} // namespace

RegistryData read(const QString &file)
{
    // Opened without waiting: a FIFO or a device in its place would block the start.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        return {};
    const auto unreadable = [&](const QString &reason) {
        return TessaranError(QStringLiteral("cannot read the registry file '%1' (%2)")
                                 .arg(QDir::toNativeSeparators(file), reason));
    };
    if (fd < 0)
        throw unreadable(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status{};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw unreadable(QStringLiteral("it is not a regular file"));
    }
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw unreadable(in.errorString());
    }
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

    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs))
        throw TessaranError(QStringLiteral("cannot lock the registry file '%1' (%2)")
                                .arg(QDir::toNativeSeparators(file), lockError(lock.error())));

    RegistryData data = read(file);
    if (change(data))
        write(file, data);
}

} // namespace RegistryFile
