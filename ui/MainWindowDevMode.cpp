// Developer mode: behind a key, the country list's identifier column and in-place
// editing, "Generate Country.xml" and the engineering menu.
#include "ui/MainWindow.h"

#include "localization/Localizer.h"
#include "ui/widgets/InputBox.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

namespace {

const QString developerKey = QStringLiteral("fimrol");

} // namespace

void TMainFrm::ShowDev(bool state)
{
    // A wrong, empty or cancelled key changes nothing and says nothing.
    if (state
        && InputBox::getText(this, QZDLocalizer1->GetValueEx(QStringLiteral("String.Developer_mode"), true),
                             QZDLocalizer1->GetValueEx(QStringLiteral("Message.DeveloperKey"), true), QString(),
                             QLineEdit::Password)
               != developerKey)
        return;
    m_isDevMode = state;
    applyDevMode();
    dxBarButton28->setVisible(state);
    dxBarSubItem1->menuAction()->setVisible(state);
}
