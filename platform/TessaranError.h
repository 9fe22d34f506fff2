#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the store and platform layers: it carries the message
// the window shows in its error box and the automation server returns as a D-Bus error.
class TessaranError : public std::runtime_error
{
public:
    explicit TessaranError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
