#include "SqlStatements.h"

#include <QRegularExpression>

#include <mysql.h>

namespace SqlStatements {

int run(st_mysql *mysql, const QByteArray &script, bool *failed)
{
    int completed = 0;
    *failed = true;
    int status = mysql_real_query(mysql, script.constData(), script.size());
    while (status == 0) {
        if (MYSQL_RES *result = mysql_store_result(mysql))
            mysql_free_result(result);
        else if (mysql_field_count(mysql) != 0)
            return completed;
        ++completed;
        status = mysql_next_result(mysql);
        if (status == -1) {
            *failed = false;
            return completed;
        }
    }
    return completed;
}

QStringList split(const QString &script)
{
    QStringList statements;
    QString current;
    QChar quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < script.size() ? script.at(i + 1) : QChar();
        if (!quote.isNull()) {
            current += c;
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`') && !next.isNull()) {
                current += next;
                ++i;
            } else if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char('#') || (c == QLatin1Char('-') && next == QLatin1Char('-'))) {
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? script.size() : end;
            current += QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? script.size() : end + 1;
            current += QLatin1Char(' ');
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QString failure(const QString &script, int completed, const QString &error)
{
    const QStringList statements = split(script);
    if (statements.size() <= 1 && completed == 0)
        return error;
    QString words = statements.value(completed).simplified();
    if (words.size() > 60)
        words = words.left(57).trimmed() + QStringLiteral("...");
    const QString before = completed == 0 ? QStringLiteral("No statement before it was applied.")
                         : completed == 1 ? QStringLiteral("The statement before it was applied.")
                                          : QStringLiteral("The %1 statements before it were applied.").arg(completed);
    return QStringLiteral("Statement %1 (%2) failed: %3. %4").arg(completed + 1).arg(words, error, before);
}

} // namespace SqlStatements
