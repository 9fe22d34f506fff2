// The help menu: the help pages of the current language, the project's web page, a
// message to its support address and the About box. The two addresses are build
// settings (TESSARAN_HOME_PAGE, TESSARAN_SUPPORT_EMAIL).
#include "ui/MainWindow.h"

#include "localization/Localizer.h"
#include "ui/widgets/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TessaranError.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void TMainFrm::openAddress(const QUrl &address)
{
    if (!QDesktopServices::openUrl(address))
        throw TessaranError(QStringLiteral("No program of the desktop opens %1").arg(address.toString()));
}

// "Содержание": page 1.htm of the help pages in the current language, else in the
// default language, else in Russian, the language the program speaks first.
void TMainFrm::dxBarButton5Click()
{
    const QString help = ProgramFolder::path() + QStringLiteral("/help/");
    QStringList tried;
    for (const QString &language : {QZDLocalizer1->CurrentLanguage(), QZDLocalizer1->DefaultLanguage(), QStringLiteral("Russian")}) {
        const QString page = help + language + QStringLiteral("/1.htm");
        if (!language.isEmpty() && QFileInfo(page).isFile()) {
            openAddress(QUrl::fromLocalFile(page));
            return;
        }
        tried << page;
    }
    throw TessaranError(QStringLiteral("The help pages are missing: %1 does not exist").arg(tried.constFirst()));
}

// "Страница в интернете".
void TMainFrm::dxBarButton15Click()
{
    openAddress(QUrl(QString::fromUtf8(TESSARAN_HOME_PAGE)));
}

// "Написать письмо": a new message to the support address.
void TMainFrm::dxBarButton29Click()
{
    openAddress(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(TESSARAN_SUPPORT_EMAIL)));
}

// "О программе".
void TMainFrm::dxBarButton30Click()
{
    MessageBox::information(
        this, QZDLocalizer1->GetValueEx(QStringLiteral("Menu.About"), true),
        QStringLiteral("Тессаран (Tessaran) %1\n\n"
                       "A reference book of economic indicators by country: exchange rates, the minimum wage, "
                       "the refinancing rate, the inflation index and VAT rates.\n\n%2\n%3")
            .arg(QString::fromUtf8(TESSARAN_VERSION), QString::fromUtf8(TESSARAN_HOME_PAGE), QString::fromUtf8(TESSARAN_SUPPORT_EMAIL)));
}
