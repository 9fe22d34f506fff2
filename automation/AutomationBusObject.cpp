/*
 * Dispatches the bus calls addressed to the automation object. handleMessage classifies each
 * message, and respond routes it to the property, update or member handler, which checks the
 * signature, records the caller through noteClient and runs the work on TTessaranAutomation inside
 * guardedReply. Once answerReadsOnBusThread has moved the object onto the bus-reading thread,
 * handleMessage runs there: members marked readsStoreOnly are answered on the spot, and every
 * other call is posted to m_mainThread, which stays on the main thread. noteClient's set is
 * reached from both threads, so a mutex guards it. Failures become error replies, never exceptions
 * into the event loop.
 */
#include "automation/AutomationBusObject.h"

#include "automation/TTessaranAutomation.h"
#include "automation/InterfaceTable.h"
#include "platform/TessaranError.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTimer>

#include <exception>

AutomationBusObject::AutomationBusObject(TTessaranAutomation &server, QObject *parent)
    : QDBusVirtualObject(parent), m_server(server)
{
}

// moveToThread must run on the object's current thread, so the move back is posted there and the
// destructor blocks until it is done.
AutomationBusObject::~AutomationBusObject()
{
    // Home again before it goes: the bus thread must be done with it.
    if (thread() != m_mainThread.thread())
        QMetaObject::invokeMethod(this, [this] { moveToThread(m_mainThread.thread()); }, Qt::BlockingQueuedConnection);
}

// The interface object's thread is the one that dispatches the connection's messages; with no
// interface object, or already on that thread, nothing moves.
void AutomationBusObject::answerReadsOnBusThread(const QDBusConnection &bus)
{
    // The bus library's own objects live on the thread that reads the connection.
    if (const QObject *library = bus.interface(); library && library->thread() != thread())
        moveToThread(library->thread());
}

QString AutomationBusObject::introspect(const QString &) const
{
    return InterfaceTable::interfacesXml();
}

namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// Far more clients than ever call one server while it runs.
constexpr int MaxReportedClients = 1024;

// Runs a member; an error it raises becomes the failed call's message.
QDBusMessage guardedReply(const QDBusMessage &call, const std::function<QDBusMessage()> &run)
{
    // Only TessaranError and std::exception become error replies; anything else reaches
    // respond()'s catch-all, which logs it and sends no reply.
    try {
        return run();
    } catch (const TessaranError &error) {
        return call.createErrorReply(InterfaceTable::UnexpectedErrorName, error.message());
    } catch (const std::exception &error) {
        return call.createErrorReply(InterfaceTable::UnexpectedErrorName, QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

AutomationBusObject::Call AutomationBusObject::classify(const QDBusMessage &message)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return Call::NotOurs;
    const QString interfaceName = message.interface();
    // Properties calls are ours only when their first argument names our interface, so a Get on
    // another interface at this path is left to the library.
    if (interfaceName == propertiesInterface) {
        const QVariantList arguments = message.arguments();
        return !arguments.isEmpty() && arguments.first().toString() == InterfaceTable::InterfaceName ? Call::Property
                                                                                                     : Call::NotOurs;
    }
    if (interfaceName == InterfaceTable::UpdatesInterfaceName)
        return Call::Update;
    if (interfaceName == InterfaceTable::InterfaceName)
        return Call::Member;
    // A call without an interface name is matched by the member name alone.
    if (interfaceName.isEmpty()
        && (InterfaceTable::findUpdateMethod(message.member())
            || InterfaceTable::findUpdatesMember(message.member())))
        return Call::Update;
    if (interfaceName.isEmpty() && InterfaceTable::findMember(message.member()))
        return Call::Member;
    return Call::NotOurs;
}

bool AutomationBusObject::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    const Call call = classify(message);
    if (call == Call::NotOurs)
        return false;
    const InterfaceTable::Member *member = call == Call::Member ? InterfaceTable::findMember(message.member())
        : call == Call::Update ? InterfaceTable::findUpdatesMember(message.member())
                               : nullptr;
    // Before the move, the object is on the main thread and every call is answered inline.
    // Afterwards only store-reading members run on the bus thread; Properties calls and update
    // methods have no Member here and always go to the main thread. The lambda copies the message
    // and connection because it outlives this call.
    if (thread() == m_mainThread.thread() || (member && member->readsStoreOnly))
        respond(call, message, connection);
    else
        QMetaObject::invokeMethod(&m_mainThread, [this, call, message, connection] { respond(call, message, connection); });
    // True tells the library the call is handled, even when the answer is sent later from the main
    // thread.
    return true;
}

void AutomationBusObject::respond(Call call, const QDBusMessage &message, const QDBusConnection &connection)
{
    // Nothing may escape into the event loop, which would end the server: a failure
    // that even the error reply cannot carry (memory exhausted) is logged.
    try {
        // The property handler sends its own reply, possibly later, so nothing is sent here.
        if (call == Call::Property) {
            handleProperties(message, connection);
            return;
        }
        const QDBusMessage reply = call == Call::Update ? updateAnswer(message, connection) : answer(message);
        // A call flagged as needing no reply gets none, but its member still ran.
        if (message.isReplyRequired())
            QDBusConnection(connection).send(reply);
    } catch (const std::exception &error) {
        qCritical("Tessaran: the call %s could not be answered: %s", qPrintable(message.member()), error.what());
    } catch (...) {
        qCritical("Tessaran: the call %s could not be answered", qPrintable(message.member()));
    }
}

void AutomationBusObject::noteClient(const QString &client)
{
    // Reported once: the tracker needs only a client's first call, and a signal to the
    // main thread on every lookup would wake it each time. Unique names are never
    // reused, so starting afresh when full only reports some clients again.
    {
        const QMutexLocker lock(&m_clientsMutex);
        if (m_reportedClients.contains(client))
            return;
        // Example: with 1024 names stored, the next new caller clears the set and is stored alone,
        // so a client seen earlier is reported again on its next call.
        if (m_reportedClients.size() >= MaxReportedClients)
            m_reportedClients.clear();
        m_reportedClients.insert(client);
    }
    // Emitted after the lock is released, so no receiver runs while the mutex is held.
    emit clientCalled(client);
}

QDBusMessage AutomationBusObject::answer(const QDBusMessage &call)
{
    const InterfaceTable::Member *member = InterfaceTable::findMember(call.member());
    // Reached only when the call names the interface explicitly: an interfaceless unknown member
    // was NotOurs in classify.
    if (!member)
        return call.createErrorReply(QDBusError::UnknownMethod,
                                     QStringLiteral("%1 has no member %2").arg(InterfaceTable::InterfaceName, call.member()));
    return answer(call, *member);
}

QDBusMessage AutomationBusObject::answer(const QDBusMessage &call, const InterfaceTable::Member &member)
{
    // Checked before the client is noted, so a malformed call neither runs nor counts as that
    // client's first call.
    if (call.signature() != member.signature())
        return call.createErrorReply(QDBusError::InvalidArgs,
                                     QStringLiteral("%1 takes the arguments (%2), not (%3)")
                                         .arg(member.name, member.signature(), call.signature()));
    noteClient(call.service());
    // The value invoke returns becomes the reply's argument.
    return guardedReply(call, [&] { return call.createReply(member.invoke(m_server, call.arguments())); });
}

void AutomationBusObject::handleProperties(const QDBusMessage &call, const QDBusConnection &connection)
{
    const QVariantList arguments = call.arguments();
    // Noted before any check, so even a malformed property call counts as the client's call.
    noteClient(call.service());
    QDBusConnection bus(connection);
    const QString method = call.member();
    // Set must carry (interface, name, variant); a Set of any other shape falls through to the
    // UnknownMethod reply below.
    if (method == QLatin1String("Set") && call.signature() == QLatin1String("ssv")) {
        const InterfaceTable::Property *property = InterfaceTable::findProperty(arguments.at(1).toString());
        if (property && property->setterPrompts) {
            // The prompt runs its own modal loop: not inside the bus library's dispatch.
            call.setDelayedReply(true);
            // The delayed reply keeps the library from answering on return; the zero timer runs
            // setProperty on the main loop once this dispatch has unwound, and the copied call and
            // bus let it send the answer then.
            QTimer::singleShot(0, &m_mainThread, [this, call, bus]() mutable { bus.send(setProperty(call)); });
            return;
        }
        bus.send(setProperty(call));
        return;
    }
    QDBusMessage reply;
    // An unknown name gets UnknownProperty; the getter's own errors become error replies through
    // guardedReply.
    if (method == QLatin1String("Get") && call.signature() == QLatin1String("ss")) {
        const InterfaceTable::Property *property = InterfaceTable::findProperty(arguments.at(1).toString());
        reply = property ? guardedReply(call, [&] {
            return call.createReply(QVariant::fromValue(QDBusVariant(property->get(m_server))));
        })
                         : call.createErrorReply(QDBusError::UnknownProperty,
                                                 QStringLiteral("%1 has no property %2")
                                                     .arg(InterfaceTable::InterfaceName, arguments.at(1).toString()));
    } else if (method == QLatin1String("GetAll") && call.signature() == QLatin1String("s")) {
        // classify has already matched the interface argument, so GetAll answers every property of
        // the table as a name-to-value map.
        reply = guardedReply(call, [&] {
            QVariantMap values;
            for (const InterfaceTable::Property &property : InterfaceTable::properties())
                values.insert(property.name, property.get(m_server));
            return call.createReply(QVariant::fromValue(values));
        });
    } else {
        reply = call.createErrorReply(QDBusError::UnknownMethod,
                                      QStringLiteral("%1 has no method %2 (%3)")
                                          .arg(propertiesInterface, method, call.signature()));
    }
    if (call.isReplyRequired())
        bus.send(reply);
}

QDBusMessage AutomationBusObject::setProperty(const QDBusMessage &call)
{
    const QVariantList arguments = call.arguments();
    const QString name = arguments.at(1).toString();
    const InterfaceTable::Property *property = InterfaceTable::findProperty(name);
    if (!property)
        return call.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("%1 has no property %2")
                                                                      .arg(InterfaceTable::InterfaceName, name));
    // The third argument arrives wrapped as a bus variant and is unwrapped before the type check.
    const QVariant value = arguments.at(2).value<QDBusVariant>().variant();
    // The value must be a boolean as sent: an integer 1, for example, is refused rather than
    // converted.
    if (value.userType() != QMetaType::Bool)
        return call.createErrorReply(QDBusError::InvalidSignature,
                                     QStringLiteral("%1 is of type b, not %2").arg(name, QLatin1String(value.typeName())));
    return guardedReply(call, [&] {
        property->set(m_server, value.toBool());
        return call.createReply();
    });
}

QDBusMessage AutomationBusObject::updateAnswer(const QDBusMessage &call, const QDBusConnection &connection)
{
    // Updates members found in the member table go through answer(); only names in the
    // update-method table get progress signals.
    if (const InterfaceTable::Member *member = InterfaceTable::findUpdatesMember(call.member()))
        return answer(call, *member);
    const InterfaceTable::UpdateMethod *method = InterfaceTable::findUpdateMethod(call.member());
    if (!method)
        return call.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("%1 has no member %2")
                                                                    .arg(InterfaceTable::UpdatesInterfaceName, call.member()));
    const QString signature = method->signature();
    if (call.signature() != signature)
        return call.createErrorReply(QDBusError::InvalidArgs,
                                     QStringLiteral("%1 takes the arguments (%2), not (%3)")
                                         .arg(method->name, signature, call.signature()));
    noteClient(call.service());
    const QVariantList args = call.arguments();
    // The run waits for the bank in a local event loop, so the server answers other
    // clients meanwhile; a second update is refused while one runs.
    const auto progress = [connection](int value, int count) {
        // No destination is set, so progress goes out as a broadcast signal on the Updates
        // interface, carrying the current step and the total.
        QDBusMessage signal = QDBusMessage::createSignal(InterfaceTable::ObjectPath, InterfaceTable::UpdatesInterfaceName,
                                                         InterfaceTable::ProgressSignalName);
        signal << value << count;
        QDBusConnection(connection).send(signal);
    };
    return guardedReply(call, [&] {
        // The count the method answers is the reply, sent as an unsigned value.
        const unsigned stored = method->invoke(m_server, args, progress);
        return call.createReply(QVariant::fromValue(stored));
    });
}
