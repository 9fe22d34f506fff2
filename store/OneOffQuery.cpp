/*
 * Builds a Query on a connection, sets its parameters and opens it in one call, handing ownership
 * to the caller through a unique_ptr; firstText opens one and reads a single column of its first
 * row.
 */
#include "store/OneOffQuery.h"

#include "store/EmbeddedConnection.h"

namespace OneOffQuery {

namespace {

std::unique_ptr<Query> openQuery(EmbeddedConnection *connection, const QString &sql, const QVariantHash &params,
                                 bool prepared)
{
    // setParam throws for any key the statement has no parameter for, so params must hold only the
    // statement's names.
    auto query = std::make_unique<Query>(connection, sql);
    query->setPrepared(prepared);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query->setParam(it.key(), it.value());
    // If Open throws, the unique_ptr frees the query.
    query->Open();
    return query;
}

} // namespace

std::unique_ptr<Query> open(EmbeddedConnection *connection, const QString &sql, const QVariantHash &params)
{
    return openQuery(connection, sql, params, false);
}

std::unique_ptr<Query> openPrepared(EmbeddedConnection *connection, const QString &sql, const QVariantHash &params)
{
    return openQuery(connection, sql, params, true);
}

QString firstText(EmbeddedConnection *connection, const QString &sql, const QVariantHash &params,
                  const QString &column)
{
    const auto query = open(connection, sql, params);
    // FieldByName throws for a missing column only when there is a row; the query is released on
    // return.
    return query->IsEmpty() ? QString() : query->FieldByName(column).AsString();
}

} // namespace OneOffQuery
