#pragma once

#include <QString>

#include <functional>
#include <vector>

// A message in English together with its key in the language files and the values of
// its %1, %2... (themselves texts, so that a message quoting another is translated
// whole). A text without a key is a value shown as it is.
struct LocalizedText
{
    // The form of a key in the chosen language; empty when the language lacks it.
    using Translate = std::function<QString(const QString &key)>;

    LocalizedText() = default;
    LocalizedText(const QString &value) : english(value) {}
    LocalizedText(const char *key, const QString &english, std::vector<LocalizedText> args = {})
        : key(QLatin1String(key)), english(english), args(std::move(args)) {}

    // The text with %1 to %9 filled in, each key's form given by `translate` (English
    // without it, or where it answers nothing).
    QString text(const Translate &translate = {}) const;

    QString key;
    QString english;
    std::vector<LocalizedText> args;
};
