#pragma once

#include "store/Query.h"

#include <memory>

#include <QVariantHash>

class EmbeddedConnection;

// The temporary statements of the store operations: created, run and released
// within one call. Parameters are keyed by lower-case name.
namespace OneOffQuery {

// An open query over the statement.
std::unique_ptr<Query> open(EmbeddedConnection *connection, const QString &sql, const QVariantHash &params = {});
// The same over a statement the server parses once (see Query::setPrepared): for the
// lookups clients repeat.
std::unique_ptr<Query> openPrepared(EmbeddedConnection *connection, const QString &sql, const QVariantHash &params);

// The text of the column in the first row, or an empty text when there is no row.
QString firstText(EmbeddedConnection *connection, const QString &sql, const QVariantHash &params,
                  const QString &column);

} // namespace OneOffQuery
