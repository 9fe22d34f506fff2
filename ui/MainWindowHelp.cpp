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
        throw TessaranError(QZDLocalizer1->GetValueEx(QStringLiteral("Message.NoProgramOpens"), true).arg(address.toString()));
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
    throw TessaranError(QZDLocalizer1->GetValueEx(QStringLiteral("Message.HelpMissing"), true).arg(tried.constFirst()));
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
        QStringLiteral("%1 %2\n\n%3\n\n%4\n%5")
            .arg(QZDLocalizer1->GetValueEx(QStringLiteral("String.Tessaran"), true), QString::fromUtf8(TESSARAN_VERSION),
                 QZDLocalizer1->GetValueEx(QStringLiteral("String.About_text"), true),
                 QString::fromUtf8(TESSARAN_HOME_PAGE), QString::fromUtf8(TESSARAN_SUPPORT_EMAIL)));
}
