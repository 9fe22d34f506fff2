// The store on a server that stopped answering: the status bar says so until it answers
// again, which the store's polling finds by itself.
#include "ui/MainWindow.h"

#include "store/Tdm.h"

#include <QLabel>
#include <QStatusBar>

void TMainFrm::followStoreState()
{
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("StoreStateLabel"));
    label->hide();
    statusBar()->addPermanentWidget(label);
    connect(m_dm, &Tdm::serverReachable, label, [label](bool reachable, const QString &message) {
        label->setText(reachable ? QString() : message);
        label->setVisible(!reachable);
    });
}
