#pragma once

#include <QByteArray>
#include <QHash>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

struct st_mysql;
struct st_mysql_res;
struct st_mysql_stmt;

// Statements the server parses once and afterwards only runs: the lookups clients ask
// over and over, and the blocks of rows a large write adds. Kept per connection, a bounded number, and used on the database
// thread only.
class PreparedStatements
{
public:
    struct Result
    {
        // The columns, as a result set of the text protocol describes them.
        std::shared_ptr<st_mysql_res> columns;
        // Each row's column texts as the text protocol gives them; NULL has no text.
        std::vector<std::vector<std::optional<QByteArray>>> rows;
        // The rows a write matched.
        quint64 affected = 0;
    };

    // Runs the statement, its "?" marks taking the values in order (whole numbers,
    // amounts, days, moments, texts, NULL), and reads its rows, if it has any.
    Result run(st_mysql *mysql, const QByteArray &text, const QVariantList &values);
    // Closes every statement: before the connection closes.
    void clear();

private:
    st_mysql_stmt *statement(st_mysql *mysql, const QByteArray &text);

    QHash<QByteArray, st_mysql_stmt *> m_statements;
};
