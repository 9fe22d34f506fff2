// File > Database: the dialog that chooses the store of the next start.
#include "ui/MainWindow.h"

#include "ui/dialogs/StoreDialog.h"
#include "ui/widgets/ModalDialog.h"

#include <QAction>
#include <QMenu>

void TMainFrm::addStoreCommand(QMenu *menu)
{
    auto *action = new QAction(QStringLiteral("Database..."), this);
    action->setObjectName(QStringLiteral("StoreCommand"));
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [this] {
        guarded([this] {
            StoreDialog dialog(this);
            ModalDialog::exec(dialog);
        });
    });
}
