#include "Startup.h"

#include "AutomationBusObject.h"
#include "ClientTracker.h"
#include "InstanceMarker.h"
#include "ServerRegistration.h"
#include "StartMode.h"
#include "TTessaranAutomation.h"
#include "Tdm.h"
#include "InterfaceTable.h"
#include "TerminationSignals.h"
#include "TessaranError.h"
#include "UpdateRatesCommand.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>

#include <cstdio>

namespace {

void report(const QString &text)
{
    std::fprintf(stderr, "Tessaran: %s\n", qUtf8Printable(text));
}

int registration(StartMode mode)
{
    try {
        if (mode == StartMode::Register)
            ServerRegistration::registerServer(QCoreApplication::applicationFilePath());
        else
            ServerRegistration::unregisterServer();
        return 0;
    } catch (const TessaranError &error) {
        report(error.message());
        return 1;
    }
}

// Serves the automation object until the last client has left (or the bus is gone).
int serve(QCoreApplication &application, StartMode mode)
{
    if (mode == StartMode::Normal)
        report(QStringLiteral("the main window is not available yet; serving automation clients on the "
                              "session bus as with -Automation"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        report(QStringLiteral("cannot reach the session bus: %1").arg(bus.lastError().message()));
        return 1;
    }
    // A termination signal ends the loop; the store then shuts down as at any end.
    TerminationSignals terminations;
    QObject::connect(&terminations, &TerminationSignals::received, &application, &QCoreApplication::quit);
    Tdm dm;
    TTessaranAutomation server(dm);
    AutomationBusObject object(server);
    ClientTracker tracker(bus, ClientTracker::configuredGracePeriod());
    QObject::connect(&object, &AutomationBusObject::clientCalled, &tracker, &ClientTracker::clientCalled);
    QObject::connect(&tracker, &ClientTracker::released, &application, &QCoreApplication::quit);
    // Without its bus connection nobody can reach the server or release it.
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
                QStringLiteral("Disconnected"), &application, SLOT(quit()));
    if (!bus.registerVirtualObject(InterfaceTable::ObjectPath, &object)) {
        report(QStringLiteral("cannot publish %1 on the session bus").arg(InterfaceTable::ObjectPath));
        return 1;
    }
    if (!bus.registerService(InterfaceTable::BusName)) {
        report(QStringLiteral("cannot own the bus name %1: %2").arg(InterfaceTable::BusName, bus.lastError().message()));
        return 1;
    }
    // Calls that arrive meanwhile wait until the store is open. A store that fails to
    // open is reported and the server goes on: its members then fail with the error.
    try {
        dm.DataModuleCreate();
    } catch (const TessaranError &error) {
        report(error.message());
    }
    if (!dm.openNotice().isEmpty())
        report(dm.openNotice());
    tracker.start();
    return application.exec();
}

} // namespace

int RunTessaran(QCoreApplication &application)
{
    const StartMode mode = StartModeFromArguments(application.arguments().mid(1));
    // A client of the running (or activated) server: it takes no instance marker.
    if (mode == StartMode::UpdateRates)
        return RunUpdateRatesCommand(UpdateRatesArguments(application.arguments().mid(1)));
    if (IsAnotherInstanceRunning()) {
        report(QStringLiteral("another instance is running; this start ends"));
        return 0;
    }
    switch (mode) {
    case StartMode::Register:
    case StartMode::Unregister:
        return registration(mode);
    case StartMode::Automation:
    case StartMode::Normal:
    case StartMode::UpdateRates:
        break;
    }
    return serve(application, mode);
}
