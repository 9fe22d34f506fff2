#pragma once

#include <QDBusVirtualObject>

class TTessaranAutomation;

// The server object on the bus at /TesaranAutomation: dispatches the calls of
// Tessaran.ITesaranAutomation, and the property calls (Visible, Devmode) made on it
// through org.freedesktop.DBus.Properties, to TTessaranAutomation, and introspects
// both interfaces with their dispatch identifiers. Calls of other interfaces
// (introspection, peer) are left to the bus library.
class AutomationBusObject : public QDBusVirtualObject
{
    Q_OBJECT

public:
    explicit AutomationBusObject(TTessaranAutomation &server, QObject *parent = nullptr);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

signals:
    // A client (by its unique bus name) called a member; emitted before the member runs.
    void clientCalled(const QString &client);

private:
    QDBusMessage answer(const QDBusMessage &call);
    // Answers a property call, or sends its answer later (a setter with a prompt);
    // false when the call is not about this object's interface.
    bool handleProperties(const QDBusMessage &call, const QDBusConnection &connection);
    QDBusMessage setProperty(const QDBusMessage &call);

    TTessaranAutomation &m_server;
};
