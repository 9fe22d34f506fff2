#include "KeyLog.h"

#include <ProgramFolder.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

namespace KeyLog {

namespace {

QStringList folders(const QString &logFolder)
{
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
    const bool written = file.write(record) == record.size() && file.flush();
    file.close();
    return written;
}

// One warning per log file and run: a read-only setup would otherwise repeat it
// for every lookup.
void warnOnce(const QString &logFolder, const QString &fileName)
{
    static QSet<QString> warned;
    const QString path = QDir::cleanPath(logFolder + u'/' + fileName);
    if (warned.contains(path))
        return;
    warned.insert(path);
    qWarning().noquote() << QStringLiteral("The key log \"%1\" cannot be written, nor in \"%2\"; its lines are dropped.")
                                .arg(path, fallbackFolder());
}

} // namespace

QString fallbackFolder()
{
    return QDir::cleanPath(ProgramFolder::writablePath() + QStringLiteral("/langs"));
}

void appendLine(const QString &logFolder, const QString &fileName, const QString &line)
{
    const QByteArray record = line.toUtf8() + "\r\n";
    for (const QString &folder : folders(logFolder)) {
        if (tryAppend(folder, fileName, record))
            return;
    }
    warnOnce(logFolder, fileName);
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
    return candidates.first() + u'/' + fileName;
}

} // namespace KeyLog
