/*
 * Checks a style sheet's structure in a single pass. Scanner::problem walks the text keeping the
 * current line, the parenthesis depth, whether it is inside a block, and the text gathered since
 * the last delimiter (m_part). Comments and quoted strings are skipped whole, and inside
 * parentheses braces and semicolons are plain text. At each ";" or "}" the gathered text is
 * checked as a declaration, and the first fault ends the scan with its line number.
 */
#include "settings/StyleSheetCheck.h"

#include <QRegularExpression>

namespace {

class Scanner
{
public:
    explicit Scanner(const QString &sheet) : m_text(sheet) {}

    QString problem()
    {
        while (m_at < m_text.size()) {
            const QChar c = m_text.at(m_at);
            // Newlines are counted here at the loop head. skipComment counts the ones inside
            // comments, and a string never spans one, because skipString fails at a newline.
            if (c == u'\n')
                ++m_line;
            if (startsComment()) {
                if (!skipComment())
                    return fault(QStringLiteral("a comment is not closed"));
            } else if (c == u'"' || c == u'\'') {
                if (!skipString())
                    return fault(QStringLiteral("a quoted text is not closed"));
            } else if (c == u'(') {
                ++m_depth;
                m_part.append(c);
                ++m_at;
            } else if (c == u')') {
                if (m_depth == 0)
                    return fault(QStringLiteral("\")\" without \"(\""));
                --m_depth;
                m_part.append(c);
                ++m_at;
            } else if (m_depth > 0) {
                m_part.append(c);
                ++m_at;
            } else if (c == u'{') {
                if (m_inBlock)
                    return fault(QStringLiteral("\"{\" inside a block"));
                // For example, a sheet opening with "{ color: red }" has no selector before its
                // block.
                if (m_part.trimmed().isEmpty())
                    return fault(QStringLiteral("a block without a selector"));
                m_inBlock = true;
                // The selector text is cleared so that the block's first declaration starts out
                // empty.
                m_part.clear();
                ++m_at;
            } else if (c == u'}') {
                if (!m_inBlock)
                    return fault(QStringLiteral("\"}\" without \"{\""));
                // The last declaration needs no ";": in "QLabel { color: red }", the "}" checks
                // "color: red", and declarationProblem leaves m_part empty for the next selector.
                if (const QString error = declarationProblem(); !error.isEmpty())
                    return error;
                m_inBlock = false;
                ++m_at;
            } else if (c == u';') {
                if (!m_inBlock)
                    return fault(QStringLiteral("\";\" outside a block"));
                if (const QString error = declarationProblem(); !error.isEmpty())
                    return error;
                ++m_at;
            } else {
                m_part.append(c);
                ++m_at;
            }
        }
        if (m_depth > 0)
            return fault(QStringLiteral("\"(\" is not closed"));
        if (m_inBlock)
            return fault(QStringLiteral("a block is not closed"));
        // For example, a sheet that ends with "QLabel" and no block after it.
        if (!m_part.trimmed().isEmpty())
            return fault(QStringLiteral("a selector without a block"));
        return QString();
    }

private:
    bool startsComment() const
    {
        // The bounds test comes before reading m_at + 1, so a "/" at the very end is not read
        // past.
        return m_text.at(m_at) == u'/' && m_at + 1 < m_text.size() && m_text.at(m_at + 1) == u'*';
    }

    bool skipComment()
    {
        const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_at + 2);
        if (end < 0)
            return false;
        m_line += QStringView(m_text).mid(m_at, end - m_at).count(u'\n');
        m_at = end + 2;
        // A comment separates like a blank.
        m_part.append(u' ');
        return true;
    }

    bool skipString()
    {
        const QChar quote = m_text.at(m_at);
        qsizetype at = m_at + 1;
        while (at < m_text.size() && m_text.at(at) != quote && m_text.at(at) != u'\n')
            at += m_text.at(at) == u'\\' ? 2 : 1;
        if (at >= m_text.size() || m_text.at(at) != quote)
            return false;
        // The quoted text is kept, with its quotes, as part of the selector or value, while its
        // ";", ":" or braces never act as delimiters.
        m_part.append(QStringView(m_text).mid(m_at, at + 1 - m_at));
        m_at = at + 1;
        return true;
    }

    // The declaration gathered in m_part, then cleared; empty ones (";;") are allowed.
    QString declarationProblem()
    {
        // A name may begin with "-" but not with a digit; "-qt-background-role" matches, "1x" does
        // not.
        static const QRegularExpression property(QStringLiteral("^-?[A-Za-z_][A-Za-z0-9_-]*$"));
        const QString declaration = m_part.trimmed();
        m_part.clear();
        if (declaration.isEmpty())
            return QString();
        // The first colon splits name from value, so in "background: url(:/skin/a.png)" the name
        // is "background".
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            return fault(QStringLiteral("\"%1\" has no \":\"").arg(declaration));
        const QString name = declaration.left(colon).trimmed();
        if (!property.match(name).hasMatch())
            return fault(QStringLiteral("\"%1\" is not a property name").arg(name));
        if (declaration.mid(colon + 1).trimmed().isEmpty())
            return fault(QStringLiteral("the property \"%1\" has no value").arg(name));
        return QString();
    }

    QString fault(const QString &what) const
    {
        // The line is where the fault was found; faults found at the end of the text name the last
        // line.
        return QStringLiteral("line %1: %2").arg(m_line).arg(what);
    }

    const QString &m_text;
    qsizetype m_at = 0;
    int m_line = 1;
    int m_depth = 0;
    bool m_inBlock = false;
    QString m_part;
};

} // namespace

namespace StyleSheetCheck {

QString problem(const QString &sheet)
{
    return Scanner(sheet).problem();
}

} // namespace StyleSheetCheck
