/*
 * Maps language files to locales and back by matching the file's Latin language name against the
 * English names QLocale gives its languages, ignoring case.
 */
#include "localization/LanguageLocale.h"

#include "localization/Localizer.h"

namespace LanguageLocale {

namespace {

QLocale::Language languageNamed(const QString &latinName)
{
    // A linear scan over every language QLocale knows. AnyLanguage is the answer when no name
    // matches.
    for (int language = QLocale::AnyLanguage + 1; language <= QLocale::LastLanguage; ++language) {
        const auto candidate = QLocale::Language(language);
        if (QLocale::languageToString(candidate).compare(latinName, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return QLocale::AnyLanguage;
}

} // namespace

QLocale localeOf(const TQZDLocalizer &localizer, const QString &fileName)
{
    for (int index = 0; index < localizer.Count(); ++index) {
        const TLangItem item = localizer.GetItem(index);
        // File names are compared ignoring case. The first matching item decides; an unknown name
        // there gives the C locale without trying later items.
        if (item.FileName.compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        const QLocale::Language language = languageNamed(item.NameLat);
        return language == QLocale::AnyLanguage ? QLocale::c() : QLocale(language);
    }
    return QLocale::c();
}

QString languageFor(const TQZDLocalizer &localizer, const QLocale &locale)
{
    // The C locale has no language to match, so it never maps to a file.
    if (locale.language() == QLocale::C)
        return QString();
    // When several files name the same language, the first one listed wins.
    for (int index = 0; index < localizer.Count(); ++index) {
        const TLangItem item = localizer.GetItem(index);
        if (languageNamed(item.NameLat) == locale.language())
            return item.FileName;
    }
    return QString();
}

} // namespace LanguageLocale
