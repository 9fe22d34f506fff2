/*
 * Connects what ends the process: for an automation start, the tracker's release, held while the
 * window shows; otherwise, the window closing.
 */
#include "app/StartLifetime.h"

#include "app/TerminationSignals.h"
#include "automation/ClientTracker.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>

void connectStartLifetime(bool automation, ClientTracker &tracker, TerminationSignals &terminations, TMainFrm *window,
                          QCoreApplication &application)
{
    if (automation) {
        QObject::connect(&tracker, &ClientTracker::released, &terminations, &TerminationSignals::endEveryLoop);
        if (window)
            QObject::connect(window, &TMainFrm::shownChanged, &tracker, &ClientTracker::setHeld);
    } else {
        // A normal start reaches here only once its window has been made.
        QObject::connect(window, &TMainFrm::closed, &application, &QCoreApplication::quit);
    }
}
