#include "store/SqlParameters.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Walks the statement once; calls onParameter(start, length, name) for each placeholder.
template<typename Callback>
void scanParameters(const QString &sql, Callback onParameter)
{
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            int j = i + 1;
            while (j < n && sql.at(j) != c) {
                // Inside ' and " a backslash skips the next character, so \' does not close the
                // quote; backticks have no escape.
                if (sql.at(j) == QLatin1Char('\\') && c != QLatin1Char('`'))
                    ++j;
                ++j;
            }
            // An unclosed quote runs to the end: j reaches n and the scan stops.
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))
                   && (i == 0 || (!isNameChar(sql.at(i - 1)) && sql.at(i - 1) != QLatin1Char(':')))) {
            // Reached only for a colon that is followed by a name character and not preceded by
            // one or by another colon. So in "a::int" neither colon starts a placeholder, and
            // "x:y" is skipped.
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            // Start and length cover the colon, the name does not; ":id" at 7 reports (7, 3,
            // "id").
            onParameter(i, j - i, sql.mid(i + 1, j - i - 1));
            i = j;
        } else {
            ++i;
        }
    }
}

} // namespace

QStringList sqlParameterNames(const QString &sql)
{
    QStringList names;
    scanParameters(sql, [&](int, int, const QString &name) {
        // Names compare case-insensitively, so :Id and :ID are listed once, in the spelling seen
        // first.
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    });
    return names;
}

QString sqlBindParameters(const QString &sql, const std::function<QString(const QString &)> &literalOf)
{
    QString bound;
    int copied = 0;
    scanParameters(sql, [&](int start, int length, const QString &name) {
        // Copies the text since the previous placeholder, then the literal. Every occurrence is
        // replaced, repeated names too, each with its own call to literalOf.
        bound += QStringView(sql).mid(copied, start - copied);
        bound += literalOf(name);
        copied = start + length;
    });
    // The text after the last placeholder, or the whole statement when there is none.
    bound += QStringView(sql).mid(copied);
    return bound;
}
