/*
 * Owns at most one translator, so that it can be removed from the application before it is
 * destroyed.
 */
#include "localization/QtTranslations.h"

#include "platform/ConsoleReport.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations()
{
    if (m_installed)
        QCoreApplication::removeTranslator(m_installed.get());
}

bool QtTranslations::follow(const QLocale &locale)
{
    // The old translator is removed first, so English or a failed load leaves Qt's texts in
    // English.
    if (m_installed) {
        QCoreApplication::removeTranslator(m_installed.get());
        m_installed.reset();
    }
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return false;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Looks for "qtbase_" followed by a name formed from the locale's languages, in Qt's
    // translations folder.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        ReportOnConsole(QStringLiteral("Qt's own texts stay in English: %1 holds no translation of Qt for %2")
                            .arg(folder, QLocale::languageToString(locale.language())));
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    // Ownership is taken only after installation, and the destructor removes the translator again.
    m_installed = std::move(translator);
    return true;
}
