// File > Database: the dialog that chooses the store of the next start.
#include "ui/MainWindow.h"

#include "localization/LocalizationKeys.h"
#include "localization/Localizer.h"
#include "ui/dialogs/StoreDialog.h"
#include "ui/widgets/ModalDialog.h"

#include <QAction>
#include <QMenu>

// Adds File > Database; the caption is set in a caption pass through the localizer, so it follows
// language switches, and the action is parented to the window.
void TMainFrm::addStoreCommand(QMenu *menu)
{
    auto *action = new QAction(this);
    action->setObjectName(QStringLiteral("StoreCommand"));
    addCaptionPass([this, action] { action->setText(localizer()->GetValueEx(QLatin1String(LocalizationKeys::Database_Command), true)); });
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [this] {
        guarded([this] {
            // The dialog lives on the stack for the modal run only.
            StoreDialog dialog(*localizer(), this);
            ModalDialog::exec(dialog);
        });
    });
}
