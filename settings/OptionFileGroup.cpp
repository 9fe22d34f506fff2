/*
 * Reads and rewrites one named group of an option file in the key=value format of the MariaDB
 * client library. read walks the text line by line, following section headers, and gathers the
 * options of every section with the group's name. replaced drops every line of those sections and
 * puts one freshly written section where the first stood, keeping every other line unchanged.
 * readFile and writeFile wrap both around the file, with a missing file read as empty text, and
 * writeFile writes through PrivateFile.
 */
#include "settings/OptionFileGroup.h"

#include "platform/PrivateFile.h"
#include "platform/TessaranError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace OptionFileGroup {

namespace {

// "[name]", spaces allowed inside and around the brackets; the name when the line is one.
QString groupHeader(const QString &line)
{
    // The lazy capture and the \s* around it drop inner spaces: "[ tessaran ]" gives "tessaran".
    // "[]" captures nothing, so it counts as no header.
    static const QRegularExpression header(QStringLiteral("^\\s*\\[\\s*([^\\]]*?)\\s*\\]\\s*$"));
    const QRegularExpressionMatch match = header.match(line);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool isHeader(const QString &line)
{
    return !groupHeader(line).isEmpty();
}

// A value as the client library reads it: quoted values keep their spaces and '#', with
// backslash escapes undone.
QString unquoted(const QString &raw)
{
    const QString value = raw.trimmed();
    // Only a value that begins and ends with the same quote is unquoted; "\"abc" is returned as it
    // stands.
    if (value.size() < 2 || (value.front() != QLatin1Char('"') && value.front() != QLatin1Char('\''))
        || value.back() != value.front())
        return value;
    QString out;
    for (int i = 1; i < value.size() - 1; ++i) {
        // A backslash is dropped and the next character kept literally: "a\"b" inside quotes gives
        // a"b. A backslash just before the closing quote stays, since there is nothing inside to
        // escape.
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size() - 1)
            ++i;
        out += value.at(i);
    }
    return out;
}

QString quoted(const QString &value)
{
    // Values without whitespace, '#', ';', quotes or backslashes are written bare; everything else
    // is double-quoted so read gives it back unchanged.
    static const QRegularExpression plain(QStringLiteral("^[^\\s#;\"'\\\\]*$"));
    if (plain.match(value).hasMatch())
        return value;
    QString escaped = value;
    // Backslashes are doubled first, so the backslashes added before quotes are not doubled again.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QStringList groupLines(const QString &group, const Options &options)
{
    QStringList lines{QLatin1Char('[') + group + QLatin1Char(']')};
    for (const auto &[key, value] : options)
        lines << (value.isEmpty() ? key : key + QLatin1Char('=') + quoted(value));
    return lines;
}

// The file's text; empty when there is no file.
QString fileText(const QString &file)
{
    QFile in(file);
    // A missing file is empty text: read finds no options and replaced appends the group.
    if (!in.exists())
        return QString();
    if (!in.open(QIODevice::ReadOnly))
        throw TessaranError(QStringLiteral("cannot read the option file '%1' (%2)")
                                .arg(QDir::toNativeSeparators(file), in.errorString()));
    return QString::fromUtf8(in.readAll());
}

} // namespace

Options read(const QString &text, const QString &group)
{
    Options options;
    bool inGroup = false;
    // Split on '\n' only; a '\r' left at a line's end is removed by trimmed.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString name = groupHeader(line);
        if (!name.isEmpty()) {
            // Every header switches the state, so a later section of the same name is read again
            // and its options are appended after the first's.
            inGroup = name == group;
            continue;
        }
        const QString trimmed = line.trimmed();
        // Lines beginning with '#', ';' or '!' (such as !include) are skipped, not parsed as
        // options.
        if (!inGroup || trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';'))
            || trimmed.startsWith(QLatin1Char('!')))
            continue;
        // The first '=' splits: "password = a=b" gives the key "password" and the value "a=b".
        const int equals = trimmed.indexOf(QLatin1Char('='));
        if (equals < 0)
            options.append({trimmed, QString()});
        else
            options.append({trimmed.left(equals).trimmed(), unquoted(trimmed.mid(equals + 1))});
    }
    return options;
}

QString replaced(const QString &text, const QString &group, const Options &options)
{
    // Empty text gives no lines rather than one empty line, so the result does not begin with a
    // blank line.
    QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    // A final line break splits off an empty last line: it comes back with the join.
    const bool endsWithBreak = !lines.isEmpty() && lines.constLast().isEmpty();
    if (endsWithBreak)
        lines.removeLast();
    QStringList out;
    int insertAt = -1;
    bool inGroup = false;
    // Every line from a matching header up to the next other header is dropped, blank and comment
    // lines included; insertAt marks where the first such section stood in the kept lines.
    for (const QString &line : qAsConst(lines)) {
        if (isHeader(line)) {
            inGroup = groupHeader(line) == group;
            if (inGroup && insertAt < 0)
                insertAt = out.size();
        }
        if (!inGroup)
            out << line;
    }
    const QStringList own = groupLines(group, options);
    if (insertAt < 0) {
        // Appended after a blank line unless the text is empty or already ends with one.
        if (!out.isEmpty() && !out.constLast().trimmed().isEmpty())
            out << QString();
        out << own;
    } else {
        // The group's trailing blank line, dropped with it, still parts it from the next.
        QStringList block = own;
        // For "[a]\nx\n[tessaran]\np=1\n\n[b]\n" the kept lines are [a], x, [b] with insertAt 2;
        // the new section and a blank line go in before [b]. When the group stood last, no blank
        // line is added.
        if (insertAt < out.size())
            block << QString();
        for (int i = 0; i < block.size(); ++i)
            out.insert(insertAt + i, block.at(i));
    }
    // The result ends with one line break whether or not the input did.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

Options readFile(const QString &file, const QString &group)
{
    return read(fileText(file), group);
}

void writeFile(const QString &file, const QString &group, const Options &options)
{
    // The group holds a password: the file is the user's alone.
    PrivateFile::write(file, replaced(fileText(file), group, options).toUtf8(), QStringLiteral("the option file"));
}

QString userFile()
{
    // Resolved from the home directory each call.
    return QDir::home().filePath(QStringLiteral(".my.cnf"));
}

} // namespace OptionFileGroup
