#include "RegistryFile.h"

#include "TessaranError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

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
    QSaveFile out(file);
    const QByteArray json = data.toJson();
    if (!out.open(QIODevice::WriteOnly) || out.write(json) != json.size() || !out.commit())
        throw TessaranError(QStringLiteral("cannot write the registry file '%1' (%2)")
                                .arg(QDir::toNativeSeparators(file), out.errorString()));
}

} // namespace

RegistryData read(const QString &file)
{
    QFile in(file);
    if (!in.exists())
        return {};
    if (!in.open(QIODevice::ReadOnly))
        throw TessaranError(QStringLiteral("cannot read the registry file '%1' (%2)")
                                .arg(QDir::toNativeSeparators(file), in.errorString()));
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
