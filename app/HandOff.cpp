#include "app/HandOff.h"

#include "platform/ConsoleReport.h"
#include "automation/InterfaceTable.h"
#include "ui/widgets/MessageBox.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

namespace {

// A running instance answers at once, even while a message box of its own is open; one
// that does not answer in this time is stopped or its bus is gone.
constexpr int HandOffTimeoutMs = 10000;

QString failure(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return QStringLiteral("Cannot reach the running Tessaran: no session bus (%1)").arg(bus.lastError().message());
    QDBusMessage call = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Set"));
    call << InterfaceTable::InterfaceName << QStringLiteral("Visible") << QVariant::fromValue(QDBusVariant(true));
    // Waited for here rather than in a blocking call: that one waits for ever when the
    // bus goes away meanwhile.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, HandOffTimeoutMs));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(HandOffTimeoutMs, &loop, &QEventLoop::quit);
    if (!watcher.isFinished())
        loop.exec();
    if (!watcher.isFinished())
        return QStringLiteral("The running Tessaran did not answer within %1 seconds; it may be stopped or its "
                              "session bus gone. End it, or try again later.")
            .arg(HandOffTimeoutMs / 1000);
    const QDBusMessage reply = watcher.reply();
    if (reply.type() == QDBusMessage::ErrorMessage)
        return QStringLiteral("The running Tessaran did not show its window: %1").arg(reply.errorMessage());
    return QString();
}

} // namespace

int HandOff(const QDBusConnection &bus, bool display)
{
    const QString error = failure(bus);
    if (error.isEmpty())
        return 0;
    ReportOnConsole(error);
    if (display)
        MessageBox::critical(nullptr, QStringLiteral("Тессаран"), error);
    return 1;
}
