#include "HandOff.h"

#include "ConsoleReport.h"
#include "InterfaceTable.h"
#include "MessageBox.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

// The running instance may still be opening its store when the call arrives.
constexpr int HandOffTimeoutMs = 120000;

QString failure(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return QStringLiteral("Cannot reach the running Tessaran: no session bus (%1)").arg(bus.lastError().message());
    QDBusMessage call = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Set"));
    call << InterfaceTable::InterfaceName << QStringLiteral("Visible") << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = bus.call(call, QDBus::Block, HandOffTimeoutMs);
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
