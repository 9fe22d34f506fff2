/*
 * Writes or removes the bus activation file and one introspection document per interface, all
 * under the user's dbus-1 data folder. Registration writes the service file first and then each
 * interface. A throw part-way leaves the files already written in place, and unregistering stops
 * at the first file it cannot remove.
 */
#include "automation/ServerRegistration.h"

#include "automation/InterfaceTable.h"
#include "platform/TessaranError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace ServerRegistration {

namespace {

QString busFolder()
{
    // The writable GenericDataLocation is the user's data home, so no administrator rights are
    // needed.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/dbus-1");
}

// The bus splits Exec like a shell: inside single quotes only the quote itself is special.
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    // For example, /opt/it's/app becomes '/opt/it'\''s/app': close the quote, an escaped quote,
    // then reopen.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

void writeFile(const QString &path, const QString &content)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw TessaranError(QStringLiteral("Cannot create the folder of %1").arg(path));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0 || !file.commit())
        throw TessaranError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void removeFile(const QString &path)
{
    QFile file(path);
    // A missing file counts as removed, so unregistering twice does not throw.
    if (file.exists() && !file.remove())
        throw TessaranError(QStringLiteral("Cannot remove %1: %2").arg(path, file.errorString()));
}

} // namespace

QString serviceFilePath()
{
    return busFolder() + QStringLiteral("/services/") + InterfaceTable::BusName + QStringLiteral(".service");
}

QString interfaceFilePath(const QString &interfaceName)
{
    return busFolder() + QStringLiteral("/interfaces/") + interfaceName + QStringLiteral(".xml");
}

void registerServer(const QString &executable)
{
    // The path is made absolute so the bus can start the program whatever its working folder is.
    writeFile(serviceFilePath(), QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 -Embedding\n")
                                     .arg(InterfaceTable::BusName, shellQuoted(QFileInfo(executable).absoluteFilePath())));
    for (const QString &name : InterfaceTable::interfaceNames())
        writeFile(interfaceFilePath(name), InterfaceTable::interfaceDocument(name));
}

void unregisterServer()
{
    removeFile(serviceFilePath());
    for (const QString &name : InterfaceTable::interfaceNames())
        removeFile(interfaceFilePath(name));
}

} // namespace ServerRegistration
