#pragma once

#include "platform/LocalizedText.h"

#include <QString>
#include <stdexcept>

// The one exception type of the store and platform layers: it carries the message
// the window shows in its error box and the automation server returns as a D-Bus error.
// A message with a key is shown by the window in the chosen language; its English text
// stays the message of the bus and the console.
class TessaranError : public std::runtime_error
{
public:
    explicit TessaranError(const QString &message) : TessaranError(LocalizedText(message)) {}
    TessaranError(const char *key, const QString &english, std::vector<LocalizedText> args = {})
        : TessaranError(LocalizedText(key, english, std::move(args))) {}
    explicit TessaranError(LocalizedText text)
        : std::runtime_error(text.text().toStdString()), m_message(text.text()), m_text(std::move(text)) {}

    const QString &message() const noexcept { return m_message; }
    const LocalizedText &text() const noexcept { return m_text; }

private:
    QString m_message;
    LocalizedText m_text;
};
