/*
 * Appends lines to log files, trying the given folder first and then a fallback in the writable
 * program data folder. Once a folder has taken a log's line, it is remembered for that log's path
 * and tried first on the next line; a log that fits in neither folder is marked as dropped and
 * warned about once. remove and locate look in the same two folders in the same order.
 */
#include "localization/KeyLog.h"

#include "platform/ProgramFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

namespace KeyLog {

namespace {

QStringList folders(const QString &logFolder)
{
    // When the log folder already is the fallback, after cleanPath, it appears only once.
    QStringList result{QDir::cleanPath(logFolder)};
    const QString fallback = fallbackFolder();
    if (!result.contains(fallback))
        result.append(fallback);
    return result;
}

bool tryAppend(const QString &folder, const QString &fileName, const QByteArray &record)
{
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + u'/' + fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // A line counts as written only when every byte went out and the flush succeeded.
    const bool written = file.write(record) == record.size() && file.flush();
    file.close();
    return written;
}

// Where each log's lines went last (an empty text once they are dropped), so that a
// read-only setup does not try the unwritable folder again for every lookup.
QHash<QString, QString> &chosenFolders()
{
    // Keyed by the log's full path, not by the folder alone, so two logs in one folder are tracked
    // apart.
    static QHash<QString, QString> chosen;
    return chosen;
}

QString logPath(const QString &logFolder, const QString &fileName)
{
    return QDir::cleanPath(logFolder + u'/' + fileName);
}

} // namespace

QString fallbackFolder()
{
    return QDir::cleanPath(ProgramFolder::writablePath() + QStringLiteral("/langs"));
}

void appendLine(const QString &logFolder, const QString &fileName, const QString &line)
{
    // Each line gets a CR LF ending, so the caller passes it without one.
    const QByteArray record = line.toUtf8() + "\r\n";
    const QString path = logPath(logFolder, fileName);
    const auto chosen = chosenFolders().constFind(path);
    // An empty entry means the log was dropped: the line is discarded without touching the disk.
    // If the remembered folder now fails, both folders are tried again below.
    if (chosen != chosenFolders().constEnd() && (chosen->isEmpty() || tryAppend(*chosen, fileName, record)))
        return;
    for (const QString &folder : folders(logFolder)) {
        if (tryAppend(folder, fileName, record)) {
            chosenFolders().insert(path, folder);
            return;
        }
    }
    // Marking the path as dropped makes this warning appear once per log.
    chosenFolders().insert(path, QString());
    qWarning().noquote() << QStringLiteral("The key log \"%1\" cannot be written, nor in \"%2\"; its lines are dropped.")
                                .arg(path, fallbackFolder());
}

void remove(const QString &logFolder, const QString &fileName)
{
    for (const QString &folder : folders(logFolder))
        QFile::remove(folder + u'/' + fileName);
}

QString locate(const QString &logFolder, const QString &fileName)
{
    const QStringList candidates = folders(logFolder);
    for (const QString &folder : candidates) {
        const QString path = folder + u'/' + fileName;
        if (QFile::exists(path))
            return path;
    }
    // When neither folder holds the file, the path in the first folder, the log folder, is
    // returned.
    return candidates.first() + u'/' + fileName;
}

} // namespace KeyLog
