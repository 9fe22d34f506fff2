/*
 * Runs scripts of many statements on a server connection, and reads scripts into statements the
 * way the server splits them. run sends the whole script in one mysql_real_query and counts the
 * completed statements while it drains their results. read is a single scan that tracks quotes,
 * comments and executable comments to split at ";" and to build each statement's text and tokens.
 * split, firstWords and failure build on read to word the message for the statement at which run
 * stopped.
 */
#include "store/SqlStatements.h"

#include <mysql.h>

namespace SqlStatements {

int run(st_mysql *mysql, const QByteArray &script, bool *failed)
{
    // *failed is cleared only when mysql_next_result answers -1 (no more results). Every other
    // exit means the statement after the completed ones failed.
    int completed = 0;
    *failed = true;
    int status = mysql_real_query(mysql, script.constData(), script.size());
    while (status == 0) {
        // A result set is stored and freed so the next one can be read. No result while the
        // statement has columns means reading it failed, and that counts as the statement's
        // failure.
        if (MYSQL_RES *result = mysql_store_result(mysql))
            mysql_free_result(result);
        else if (mysql_field_count(mysql) != 0)
            return completed;
        // For "A; B; C" with B failing: A completes (1), mysql_next_result answers above 0 for B,
        // and 1 is returned with *failed still true.
        ++completed;
        status = mysql_next_result(mysql);
        if (status == -1) {
            *failed = false;
            return completed;
        }
    }
    return completed;
}

namespace {

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QList<Statement> read(const QString &script, Backslash backslash)
{
    QList<Statement> statements;
    Statement current;
    // Trims the statement and drops it when empty, as for ";;" or a final ";". It then resets
    // current for the next statement.
    auto finish = [&] {
        current.text = current.text.trimmed();
        if (!current.text.isEmpty())
            statements << current;
        current = Statement();
    };
    // Inside "/*! ... */": the server runs what it holds.
    bool executable = false;
    const qsizetype size = script.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < size ? script.at(i + 1) : QChar();
        const QChar third = i + 2 < size ? script.at(i + 2) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            QString content;
            qsizetype end = i + 1;
            for (; end < size && script.at(end) != c; ++end) {
                // With Escapes, a backslash and the character after it are both taken into the
                // content, so \' does not end the quote.
                if (script.at(end) == QLatin1Char('\\') && c != QLatin1Char('`') && backslash == Backslash::Escapes
                    && end + 1 < size)
                    content += script.at(end++);
                content += script.at(end);
            }
            // An unclosed quote stops at the last character, so the mid below takes the rest of
            // the script.
            end = qMin(end, size - 1);
            current.text += script.mid(i, end - i + 1);
            // The token is the opening quote and the upper-cased content, without the closing
            // quote: "abc" gives "ABC.
            current.tokens << c + content.toUpper();
            i = end;
        } else if (c == QLatin1Char('#')
                   || (c == QLatin1Char('-') && next == QLatin1Char('-')
                       && (third.isSpace() || third.category() == QChar::Other_Control))) {
            // "--" opens a comment only before a space or a control character: "1--1" is a sum.
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            // i stops on the newline, which the next step adds as whitespace. A comment at the end
            // of the script ends the scan.
            i = end < 0 ? size : end;
            current.text += QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype body = third == QLatin1Char('!') ? i + 3 : -1;
            if ((third == QLatin1Char('M') || third == QLatin1Char('m')) && i + 3 < size && script.at(i + 3) == QLatin1Char('!'))
                body = i + 4;
            // One level is tracked: an executable opener inside an executable comment is skipped
            // like a plain comment.
            if (body >= 0 && !executable) {
                while (body < size && isAsciiDigit(script.at(body)))
                    ++body;   // the server version it asks for
                executable = true;
                // body - 1 because the loop's ++i moves onto body.
                i = body - 1;
            } else {
                const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
                i = end < 0 ? size : end + 1;
            }
            current.text += QLatin1Char(' ');
        } else if (executable && c == QLatin1Char('*') && next == QLatin1Char('/')) {
            executable = false;
            ++i;
            current.text += QLatin1Char(' ');
        } else if (c == QLatin1Char(';')) {
            // A ";" inside quotes or comments never gets here, as those branches pass over it.
            finish();
        } else if (isWordPart(c)) {
            // A run of word characters is one token, such as "tblvat2" or "123"; "1.5" gives "1",
            // "." and "5".
            qsizetype end = i + 1;
            while (end < size && isWordPart(script.at(end)))
                ++end;
            current.text += script.mid(i, end - i);
            current.tokens << script.mid(i, end - i).toUpper();
            i = end - 1;
        } else if (c == QLatin1Char('@') && next == QLatin1Char('@')) {
            current.text += QLatin1String("@@");
            current.tokens << QStringLiteral("@@");
            ++i;
        } else {
            current.text += c;
            if (!c.isSpace())
                current.tokens << QString(c);
        }
    }
    // The last statement needs no ";".
    finish();
    return statements;
}

QStringList split(const QString &script)
{
    QStringList texts;
    for (const Statement &statement : read(script))
        texts << statement.text;
    return texts;
}

QString firstWords(const QString &statement)
{
    QString words = statement.simplified();
    // Longer texts become their first 57 characters plus "...", so a name is at most 60
    // characters.
    if (words.size() > 60)
        words = words.left(57).trimmed() + QStringLiteral("...");
    return words;
}

QString failure(const QString &script, int completed, const QString &error)
{
    const QStringList statements = split(script);
    // A script of one statement that failed gets the server's error alone. Otherwise the message
    // names statement completed + 1, and value() gives an empty text when there is no such
    // statement.
    if (statements.size() <= 1 && completed == 0)
        return error;
    const QString words = firstWords(statements.value(completed));
    const QString before = completed == 0 ? QStringLiteral("No statement before it was applied.")
                         : completed == 1 ? QStringLiteral("The statement before it was applied.")
                                          : QStringLiteral("The %1 statements before it were applied.").arg(completed);
    // completed 2 gives "Statement 3 (...) failed: <error>. The 2 statements before it were
    // applied."
    return QStringLiteral("Statement %1 (%2) failed: %3. %4").arg(completed + 1).arg(words, error, before);
}

} // namespace SqlStatements
