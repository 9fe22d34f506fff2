#pragma once

#include <QLocale>
#include <QString>

class TQZDLocalizer;

// Language files and the system's locales meet by the language's name in Latin letters
// (the entry "lang" of a file's [main] section, "English", "Russian"), which is the name
// QLocale gives the language in English.
namespace LanguageLocale {

// The locale of the localizer's language `fileName` ("Russian" gives ru); the C locale
// when the language is not listed or its name is no language QLocale knows.
QLocale localeOf(const TQZDLocalizer &localizer, const QString &fileName);

// The language file (its name without ".lng") of the locale's language, or an empty
// text when no listed language is that one.
QString languageFor(const TQZDLocalizer &localizer, const QLocale &locale);

} // namespace LanguageLocale
