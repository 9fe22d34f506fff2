#pragma once

#include <QLocale>

#include <memory>

class QTranslator;

// Qt's own texts (the buttons of message boxes, the editors' context menus, the file
// dialog) in the interface language: the translations of Qt that the system holds
// (qtbase_<language>.qm in Qt's translations folder), installed into the application
// and replaced at every language change. Qt's texts are English: for English, and for a
// language Qt holds no translation of, none is installed.
class QtTranslations
{
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations &) = delete;
    QtTranslations &operator=(const QtTranslations &) = delete;

    // Installs the translation of the locale's language, removing the one before.
    // Answers whether one is installed now; a language other than English without a
    // translation is reported on stderr.
    bool follow(const QLocale &locale);

private:
    std::unique_ptr<QTranslator> m_installed;
};
