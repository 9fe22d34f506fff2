#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The :name placeholders of a statement, outside quotes and comments.
QStringList sqlParameterNames(const QString &sql);

// The statement with each placeholder replaced by the text the callback gives for its name.
QString sqlBindParameters(const QString &sql, const std::function<QString(const QString &)> &literalOf);
