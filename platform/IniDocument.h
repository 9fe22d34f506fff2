#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// An INI document held whole in memory, read by the Windows profile rules:
// - lines end with CR LF, LF or CR; each line is trimmed; empty lines and lines
//   beginning with ";" are ignored, and so is everything before the first section;
// - "[name]" opens a section (name trimmed); inside a section a line with "=" is an
//   entry: the name before its first "=" and the text after it, both trimmed;
// - section and entry names are case-blind (Cyrillic too); a repeated section
//   replaces the earlier one, a repeated entry within a section the earlier entry.
class IniDocument
{
public:
    IniDocument() = default;

    // Parses text already decoded.
    static IniDocument fromText(const QString &text);

    // A language file: UTF-16 little-endian, with or without the byte-order mark.
    // A missing file reads as an empty document; a file that exists but cannot be
    // read throws TessaranError.
    static IniDocument loadUtf16(const QString &filePath);

    // A plain INI file: UTF-8 text (ASCII and an initial UTF-8 byte-order mark
    // included). Missing and unreadable files behave as for loadUtf16.
    static IniDocument loadText(const QString &filePath);

    bool contains(const QString &section, const QString &key) const;
    // The entry's text (possibly empty), or nothing when the entry is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // The entry's text, or fallback when the entry is missing.
    QString readString(const QString &section, const QString &key,
                       const QString &fallback = QString()) const;

    bool hasSection(const QString &section) const;
    // Names as last written in the file, in the order they first appear.
    QStringList sectionNames() const;
    QStringList keyNames(const QString &section) const;
    bool isEmpty() const { return m_sections.isEmpty(); }

private:
    struct Entry {
        QString name;
        QString text;
    };
    struct Section {
        QString name;
        QHash<QString, Entry> entries;   // keyed by the case-folded name
        QStringList order;               // case-folded names, first appearance
    };

    static QString fold(const QString &name);
    const Entry *find(const QString &section, const QString &key) const;

    QHash<QString, Section> m_sections;  // keyed by the case-folded name
    QStringList m_sectionOrder;          // case-folded names
};
