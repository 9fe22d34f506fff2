#include "AutomationBusObject.h"

#include "TTessaranAutomation.h"
#include "InterfaceTable.h"
#include "TessaranError.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

#include <exception>

AutomationBusObject::AutomationBusObject(TTessaranAutomation &server, QObject *parent)
    : QDBusVirtualObject(parent), m_server(server)
{
}

QString AutomationBusObject::introspect(const QString &) const
{
    return InterfaceTable::interfacesXml();
}

bool AutomationBusObject::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString interfaceName = message.interface();
    if (interfaceName == InterfaceTable::UpdatesInterfaceName
        || (interfaceName.isEmpty() && message.member() == InterfaceTable::UpdateExchangeRatesName)) {
        const QDBusMessage reply = updateAnswer(message, connection);
        if (message.isReplyRequired())
            QDBusConnection(connection).send(reply);
        return true;
    }
    const bool ours = interfaceName == InterfaceTable::InterfaceName;
    // A call without an interface name is matched by the member name alone.
    if (!ours && !(interfaceName.isEmpty() && InterfaceTable::findMember(message.member())))
        return false;
    // Nothing may escape into the event loop, which would end the server: a failure
    // that even the error reply cannot carry (memory exhausted) is logged.
    try {
        const QDBusMessage reply = answer(message);
        if (message.isReplyRequired())
            QDBusConnection(connection).send(reply);
    } catch (const std::exception &error) {
        qCritical("Tessaran: the call %s could not be answered: %s", qPrintable(message.member()), error.what());
    } catch (...) {
        qCritical("Tessaran: the call %s could not be answered", qPrintable(message.member()));
    }
    return true;
}

QDBusMessage AutomationBusObject::answer(const QDBusMessage &call)
{
    const InterfaceTable::Member *member = InterfaceTable::findMember(call.member());
    if (!member)
        return call.createErrorReply(QDBusError::UnknownMethod,
                                     QStringLiteral("%1 has no member %2").arg(InterfaceTable::InterfaceName, call.member()));
    if (call.signature() != member->signature())
        return call.createErrorReply(QDBusError::InvalidArgs,
                                     QStringLiteral("%1 takes the arguments (%2), not (%3)")
                                         .arg(member->name, member->signature(), call.signature()));
    emit clientCalled(call.service());
    try {
        return call.createReply(member->invoke(m_server, call.arguments()));
    } catch (const TessaranError &error) {
        return call.createErrorReply(InterfaceTable::UnexpectedErrorName, error.message());
    } catch (const std::exception &error) {
        return call.createErrorReply(InterfaceTable::UnexpectedErrorName, QString::fromLocal8Bit(error.what()));
    }
}

QDBusMessage AutomationBusObject::updateAnswer(const QDBusMessage &call, const QDBusConnection &connection)
{
    if (call.member() != InterfaceTable::UpdateExchangeRatesName)
        return call.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("%1 has no member %2")
                                                                    .arg(InterfaceTable::UpdatesInterfaceName, call.member()));
    if (call.signature() != QLatin1String("sss"))
        return call.createErrorReply(QDBusError::InvalidArgs,
                                     QStringLiteral("%1 takes the arguments (sss), not (%2)")
                                         .arg(InterfaceTable::UpdateExchangeRatesName, call.signature()));
    emit clientCalled(call.service());
    const QVariantList args = call.arguments();
    // The run waits for the bank in a local event loop, so the server answers other
    // clients meanwhile; a second update is refused while one runs.
    const auto progress = [connection](int value, int count) {
        QDBusMessage signal = QDBusMessage::createSignal(InterfaceTable::ObjectPath, InterfaceTable::UpdatesInterfaceName,
                                                         InterfaceTable::ProgressSignalName);
        signal << value << count;
        QDBusConnection(connection).send(signal);
    };
    try {
        const unsigned stored = m_server.UpdateExchangeRates(args.at(0).toString(), args.at(1).toString(),
                                                             args.at(2).toString(), progress);
        return call.createReply(QVariant::fromValue(stored));
    } catch (const TessaranError &error) {
        return call.createErrorReply(InterfaceTable::UnexpectedErrorName, error.message());
    } catch (const std::exception &error) {
        return call.createErrorReply(InterfaceTable::UnexpectedErrorName, QString::fromLocal8Bit(error.what()));
    }
}
