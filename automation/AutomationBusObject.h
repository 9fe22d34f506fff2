#pragma once

#include <QDBusVirtualObject>

class TTessaranAutomation;

// The server object on the bus at /TesaranAutomation: dispatches the calls of
// Tessaran.ITesaranAutomation and Tessaran.Updates to TTessaranAutomation and
// introspects the interfaces, with the dispatch identifiers of the first. Calls of other interfaces
// (introspection, properties, peer) are left to the bus library.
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
    QDBusMessage updateAnswer(const QDBusMessage &call, const QDBusConnection &connection);

    TTessaranAutomation &m_server;
};
