#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The layout store of the engineering menu: a list of entries, each naming a component
// and properties of it, written with their current values to an INI file. Entries are
// kept in the order they were added, repeated ones too; each becomes its own section,
// "[Entry<n>]", with the component's name and one line per property.
class PropertiesStore : public QObject
{
    Q_OBJECT

public:
    explicit PropertiesStore(QObject *parent = nullptr);

    void addEntry(const QString &component, const QStringList &properties);
    int entryCount() const { return int(m_entries.size()); }

    QString StorageName() const { return m_storageName; }
    void setStorageName(const QString &fileName) { m_storageName = fileName; }

    // Re-creates the INI file with every entry's properties as read reports them.
    // Throws TessaranError when the file cannot be written; the old file then stays.
    void StoreTo(const std::function<QString(const QString &component, const QString &property)> &read) const;

private:
    struct Entry
    {
        QString component;
        QStringList properties;
    };
    QList<Entry> m_entries;
    QString m_storageName;
};
