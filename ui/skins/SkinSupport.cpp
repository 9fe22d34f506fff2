/*
 * Holds the run's one skin controller in a guarded pointer, owned by the application object and
 * made on first use by either CreateSkinController or ApplySkin; FreeSkinSupport deletes it.
 */
#include "ui/skins/SkinSupport.h"

#include "ui/skins/SkinController.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<SkinController> &theController()
{
    static QPointer<SkinController> controller;
    return controller;
}

SkinController &controllerMadeOnce()
{
    QPointer<SkinController> &controller = theController();
    // QPointer turns null when the controller is deleted, so a call after FreeSkinSupport makes a
    // new one.
    if (!controller)
        controller = new SkinController(QCoreApplication::instance());
    return *controller;
}

} // namespace

void CreateSkinController()
{
    controllerMadeOnce().setStartupLook();
}

void ApplySkin(const QString &Name)
{
    controllerMadeOnce().apply(Name);
}

void FreeSkinSupport()
{
    delete theController().data();
}

SkinController *skinController()
{
    return theController().data();
}
