#include "app/Startup.h"

#include "automation/AutomationBusObject.h"
#include "app/StartLifetime.h"
#include "automation/ClientTracker.h"
#include "platform/ConsoleReport.h"
#include "app/HandOff.h"
#include "platform/InstanceMarker.h"
#include "localization/LanguageLocale.h"
#include "automation/InterfaceTable.h"
#include "ui/MainWindow.h"
#include "ui/widgets/MessageBox.h"
#include "automation/ServerRegistration.h"
#include "settings/SkinRegistration.h"
#include "platform/StartMode.h"
#include "settings/StoreChoice.h"
#include "automation/TTessaranAutomation.h"
#include "store/Tdm.h"
#include "app/TerminationSignals.h"
#include "platform/TessaranError.h"
#include "automation/UpdateRatesCommand.h"
#include "automation/ExportRatesCommand.h"
#include "app/WindowAutomation.h"
#include "ui/skins/SkinSupport.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>

#include <cstdio>
#include <memory>

namespace {

int registration(StartMode mode)
{
    try {
        if (mode == StartMode::Register)
            ServerRegistration::registerServer(QCoreApplication::applicationFilePath());
        else
            ServerRegistration::unregisterServer();
        return 0;
    } catch (const TessaranError &error) {
        ReportOnConsole(error.message());
        return 1;
    }
}

// An error of the start-up: on stderr, and in a message box when there is a window.
void reportError(const QString &text, TMainFrm *window)
{
    ReportOnConsole(text);
    if (window)
        MessageBox::critical(window, window->windowTitle(), text);
}

// Runs the program: the main window (when there is a display) and the automation
// server. A normal start ends when the user closes the window; an automation start
// when the last client has left and the window is off screen; both when the bus goes.
int serve(QCoreApplication &application, StartMode mode, bool display)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        ReportOnConsole(QStringLiteral("cannot reach the session bus: %1").arg(bus.lastError().message()));
        return 1;
    }
    // A termination signal ends the loops, a modal one too; the store then shuts down as
    // at any end. Each step of the start that may take long is followed by a look.
    TerminationSignals terminations;
    QObject::connect(&terminations, &TerminationSignals::received, &terminations, &TerminationSignals::endEveryLoop);
    const bool automation = mode == StartMode::Automation;
    // A user's first start of an installed copy offers the skins it ships.
    try {
        RegisterShippedSkins();
    } catch (const TessaranError &error) {
        ReportOnConsole(error.message());
    }
    // The store opens on a thread of its own while the window is made: on two cores the
    // server's start and the window's overlap. The window's creation touches no query.
    Tdm dm;
    dm.openAhead();
    std::unique_ptr<TMainFrm> window;
    if (display) {
        // Prompts and dialogs closing must not end an automation start.
        QApplication::setQuitOnLastWindowClosed(false);
        try {
            window = std::make_unique<TMainFrm>();
            window->setAutomationStart(automation);
        } catch (const TessaranError &error) {
            // A normal start without its window has nothing to offer; an automation
            // start still serves its clients.
            ReportOnConsole(QStringLiteral("the main window cannot be made: %1").arg(error.message()));
            if (!automation) {
                MessageBox::critical(nullptr, QStringLiteral("Тессаран"), error.message());
                return 1;
            }
            window.reset();
        }
    }
    if (terminations.hasEnded())
        return 0;
    TTessaranAutomation server(dm);
    std::unique_ptr<WindowAutomation> windowAutomation;
    if (window) {
        windowAutomation = std::make_unique<WindowAutomation>(*window);
        server.setWindow(windowAutomation.get());
    }
    AutomationBusObject object(server);
    ClientTracker tracker(bus, ClientTracker::configuredGracePeriod());
    QObject::connect(&object, &AutomationBusObject::clientCalled, &tracker, &ClientTracker::clientCalled);
    connectStartLifetime(automation, tracker, terminations, window.get(), application);
    // Without its bus connection nobody can reach the server or release it.
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
                QStringLiteral("Disconnected"), &terminations, SLOT(endEveryLoop()));
    if (!bus.registerVirtualObject(InterfaceTable::ObjectPath, &object)) {
        ReportOnConsole(QStringLiteral("cannot publish %1 on the session bus").arg(InterfaceTable::ObjectPath));
        return 1;
    }
    if (!bus.registerService(InterfaceTable::BusName)) {
        ReportOnConsole(QStringLiteral("cannot own the bus name %1: %2").arg(InterfaceTable::BusName, bus.lastError().message()));
        return 1;
    }
    // Calls that arrive meanwhile wait until the store is open. A store that fails to
    // open is reported and the program goes on: its members then fail with the error.
    // Unreadable settings do not keep the user from the program: the embedded store serves.
    try {
        dm.setServer(StoreChoice::serverChosen());
    } catch (const TessaranError &error) {
        ReportOnConsole(error.message());
    }
    try {
        dm.DataModuleCreate();
    } catch (const TessaranError &error) {
        // A store whose making a termination signal cut short: said on stderr only.
        reportError(error.message(), terminations.hasEnded() ? nullptr : window.get());
    }
    if (terminations.hasEnded())
        return 0;
    if (!dm.openNotice().isEmpty())
        ReportOnConsole(dm.openNotice());
    // Only now: a lookup read before the store was open waited on the main thread.
    object.answerReadsOnBusThread(bus);
    if (window) {
        window->setDataModule(&dm);
        try {
            window->settings() = LoadSettings(LanguageLocale::languageFor(*window->localizer(), QLocale::system()));
        } catch (const TessaranError &error) {
            // Unreadable settings do not keep the user from the program: the defaults serve.
            reportError(error.message(), window.get());
            window->settings() = TessaranSettings::defaults();
        }
        try {
            window->ReloadCountryImageCombo();
        } catch (const TessaranError &error) {
            reportError(error.message(), window.get());
        }
        // An automation start has no skin controller of its own: the window, once a client
        // shows it, applies the stored skin all the same.
        if (!automation) {
            CreateSkinController();
            window->show();
        }
    }
    if (automation)
        tracker.start();
    const int code = terminations.hasEnded() ? 0 : application.exec();
    FreeSkinSupport();
    return code;
}

} // namespace

int RunTessaran(QCoreApplication &application, bool display)
{
    const QStringList arguments = application.arguments().mid(1);
    const StartMode mode = StartModeFromArguments(arguments);
    // A typing error must not pass for a start: neither a window nor a hand-off.
    if (mode == StartMode::Usage) {
        ReportOnConsole(QStringLiteral("unknown switch %1").arg(UnknownSwitch(arguments)));
        std::fputs(qUtf8Printable(StartUsage()), stderr);
        return 2;
    }
    // A client of the running (or activated) server: it takes no instance marker.
    if (mode == StartMode::UpdateRates)
        return RunUpdateRatesCommand(UpdateRatesArguments(arguments));
    if (mode == StartMode::ExportRates)
        return RunExportRatesCommand(ExportRatesArguments(arguments));
    if (IsAnotherInstanceRunning())
        return HandOff(QDBusConnection::sessionBus(), display);
    switch (mode) {
    case StartMode::Register:
    case StartMode::Unregister:
        return registration(mode);
    case StartMode::Automation:
    case StartMode::UpdateRates:
    case StartMode::ExportRates:
    case StartMode::Usage:
        break;
    case StartMode::Normal:
        if (!display) {
            ReportOnConsole(QStringLiteral("cannot show the main window: there is no display (neither DISPLAY nor "
                                  "WAYLAND_DISPLAY is set). Start with -Automation to serve automation clients "
                                  "without a window."));
            return 1;
        }
        break;
    }
    return serve(application, mode, display);
}
