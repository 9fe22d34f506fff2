#include "OneOffQuery.h"

#include "EmbeddedConnection.h"

namespace OneOffQuery {

std::unique_ptr<Query> open(EmbeddedConnection *connection, const QString &sql, const QVariantHash &params)
{
    auto query = std::make_unique<Query>(connection, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query->setParam(it.key(), it.value());
    query->Open();
    return query;
}

QString firstText(EmbeddedConnection *connection, const QString &sql, const QVariantHash &params,
                  const QString &column)
{
    const auto query = open(connection, sql, params);
    return query->IsEmpty() ? QString() : query->FieldByName(column).AsString();
}

} // namespace OneOffQuery
