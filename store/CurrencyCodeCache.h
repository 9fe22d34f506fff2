#pragma once

#include <QHash>
#include <QString>

#include <functional>

class EmbeddedConnection;

// Currency names and codes already resolved to numeric codes, kept until the next
// write through the connection. Clients ask for the same few currencies over and over,
// and the lookup across five name columns is the dearest statement of such a request.
class CurrencyCodeCache
{
public:
    // The cached answer for the name, or the one resolve() gives (cached too, "" included).
    QString codeOf(const EmbeddedConnection &connection, const QString &name, const std::function<QString()> &resolve);

private:
    quint64 m_generation = 0;
    bool m_filled = false;
    QHash<QString, QString> m_codes;
};
