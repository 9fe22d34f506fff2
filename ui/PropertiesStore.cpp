/*
 * Holds only component and property names; the values come from the caller's read callback when
 * StoreTo runs. StoreTo builds the whole INI text in memory with CRLF line ends and writes it
 * through QSaveFile, which replaces the old file only when commit succeeds.
 */
#include "ui/PropertiesStore.h"

#include "platform/TessaranError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

PropertiesStore::PropertiesStore(QObject *parent)
    : QObject(parent)
{
}

void PropertiesStore::addEntry(const QString &component, const QStringList &properties)
{
    m_entries << Entry{component, properties};
}

void PropertiesStore::StoreTo(const std::function<QString(const QString &, const QString &)> &read) const
{
    QString text;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        // Sections are numbered from 1 in insertion order, so the second entry, for a component
        // "Grid1", opens with "[Entry2]" and "Component=Grid1".
        text += QStringLiteral("[Entry%1]\r\nComponent=%2\r\n").arg(i + 1).arg(entry.component);
        for (const QString &property : entry.properties)
            text += property + QLatin1Char('=') + read(entry.component, property) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    // The target folder is created first, so a first save into a new folder can succeed.
    QDir().mkpath(QFileInfo(m_storageName).absolutePath());
    QSaveFile file(m_storageName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw TessaranError(QStringLiteral("Cannot write the layout store %1: %2")
                                .arg(QDir::toNativeSeparators(m_storageName), file.errorString()));
}
