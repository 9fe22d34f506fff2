#include "app/Display.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

bool DisplayAvailable()
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    // The platforms that talk to a display server need one of the two above.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM").split(':').first().trimmed();
    return !platform.isEmpty() && platform != "xcb" && !platform.startsWith("wayland");
}
