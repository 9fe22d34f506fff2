/*
 * Parses INI text into hashes of sections and entries keyed by case-folded names, while keeping
 * each name's spelling and first-appearance order for listing. The two loaders read the whole
 * file, decode it as UTF-16 LE or UTF-8 with any byte-order mark dropped, and pass the text to
 * fromText. Every lookup folds the section and key names and goes through find.
 */
#include "platform/IniDocument.h"

#include "platform/TessaranError.h"

#include <QFile>
#include <QtEndian>

namespace {

// The whole file, or nothing when it does not exist.
std::optional<QByteArray> readWhole(const QString &filePath)
{
    QFile file(filePath);
    // A missing file is not an error: the loaders turn nullopt into an empty document.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw TessaranError(QStringLiteral("Cannot read the file \"%1\": %2")
                                .arg(filePath, file.errorString()));
    return file.readAll();
}

QString decodeUtf16Le(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype start = 0;
    if (bytes.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        start = 2;
    QString text;
    text.reserve((bytes.size() - start) / 2);
    // The test i + 1 < size drops a trailing odd byte. Each 16-bit unit becomes one QChar, so a
    // surrogate pair passes through as two units.
    for (qsizetype i = start; i + 1 < bytes.size(); i += 2)
        text.append(QChar(qFromLittleEndian<quint16>(data + i)));
    return text;
}

QString decodeUtf8(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

QString IniDocument::fold(const QString &name)
{
    return name.toCaseFolded();
}

IniDocument IniDocument::fromText(const QString &text)
{
    IniDocument document;
    Section *current = nullptr;
    qsizetype lineStart = 0;
    const qsizetype length = text.size();
    // The loop runs while lineStart <= length so that a last line without a line end is still
    // read. When the text ends in a line end, the final pass reads an empty line and skips it.
    while (lineStart <= length) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < length && text.at(lineEnd) != u'\r' && text.at(lineEnd) != u'\n')
            ++lineEnd;
        const QString line = QStringView(text).mid(lineStart, lineEnd - lineStart).trimmed().toString();
        // CR LF counts as one line end.
        lineStart = lineEnd + 1;
        // For "a\r\nb", the line "a" ends at 1; lineStart becomes 2 and then 3, so no empty line
        // is seen between the CR and the LF.
        if (lineEnd + 1 < length && text.at(lineEnd) == u'\r' && text.at(lineEnd + 1) == u'\n')
            ++lineStart;

        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            const QString folded = fold(name);
            // The order list keeps a section's first position, while its content is reset to the
            // latest occurrence under its latest spelling.
            if (!document.m_sections.contains(folded))
                document.m_sectionOrder.append(folded);
            // A repeated section replaces the earlier one as a whole.
            current = &document.m_sections[folded];
            *current = Section{name, {}, {}};
            continue;
        }
        // Entries before the first section have no section to join and are dropped.
        if (!current)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString name = line.left(equals).trimmed();
        const QString folded = fold(name);
        if (!current->entries.contains(folded))
            current->order.append(folded);
        // insert replaces a repeated key's spelling and text, but the key keeps its first place in
        // order. "a=b=c" gives the name "a" and the text "b=c".
        current->entries.insert(folded, Entry{name, line.mid(equals + 1).trimmed()});
    }
    return document;
}

IniDocument IniDocument::loadUtf16(const QString &filePath)
{
    const std::optional<QByteArray> bytes = readWhole(filePath);
    return bytes ? fromText(decodeUtf16Le(*bytes)) : IniDocument();
}

IniDocument IniDocument::loadText(const QString &filePath)
{
    const std::optional<QByteArray> bytes = readWhole(filePath);
    return bytes ? fromText(decodeUtf8(*bytes)) : IniDocument();
}

const IniDocument::Entry *IniDocument::find(const QString &section, const QString &key) const
{
    const auto s = m_sections.constFind(fold(section));
    if (s == m_sections.constEnd())
        return nullptr;
    const auto e = s->entries.constFind(fold(key));
    return e == s->entries.constEnd() ? nullptr : &*e;
}

bool IniDocument::contains(const QString &section, const QString &key) const
{
    return find(section, key) != nullptr;
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    if (const Entry *entry = find(section, key))
        return entry->text;
    return std::nullopt;
}

QString IniDocument::readString(const QString &section, const QString &key, const QString &fallback) const
{
    const Entry *entry = find(section, key);
    return entry ? entry->text : fallback;
}

bool IniDocument::hasSection(const QString &section) const
{
    return m_sections.contains(fold(section));
}

QStringList IniDocument::sectionNames() const
{
    QStringList names;
    for (const QString &folded : m_sectionOrder)
        names.append(m_sections.value(folded).name);
    return names;
}

QStringList IniDocument::keyNames(const QString &section) const
{
    QStringList names;
    const auto s = m_sections.constFind(fold(section));
    if (s == m_sections.constEnd())
        return names;
    for (const QString &folded : s->order)
        names.append(s->entries.value(folded).name);
    return names;
}
