#pragma once

#include "automation/InterfaceTable.h"

#include <QDBusVirtualObject>
#include <QMutex>
#include <QSet>

class TTessaranAutomation;

// The server object on the bus at /TesaranAutomation: dispatches the calls of
// Tessaran.ITesaranAutomation and Tessaran.Updates, and the property calls (Visible,
// Devmode) made through org.freedesktop.DBus.Properties, to TTessaranAutomation, and
// introspects its interfaces with the dispatch identifiers. Calls of other interfaces
// (introspection, peer) are left to the bus library.
class AutomationBusObject : public QDBusVirtualObject
{
    Q_OBJECT

public:
    explicit AutomationBusObject(TTessaranAutomation &server, QObject *parent = nullptr);
    ~AutomationBusObject() override;

    // From now on the members that only read the store are answered on the thread that
    // reads the bus connection's messages: a lookup then costs no hand-over to the main
    // thread and back, and never waits behind the window. Every other call still runs
    // on the main thread. Call on the main thread once the store is open.
    void answerReadsOnBusThread(const QDBusConnection &bus);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

signals:
    // A client (by its unique bus name) called a member for the first time; emitted
    // before the member runs.
    void clientCalled(const QString &client);

private:
    // Which handler a call is for; NotOurs is left to the bus library (introspection, peer).
    enum class Call { NotOurs, Property, Update, Member };
    static Call classify(const QDBusMessage &message);
    void respond(Call call, const QDBusMessage &message, const QDBusConnection &connection);
    QDBusMessage answer(const QDBusMessage &call);
    QDBusMessage answer(const QDBusMessage &call, const InterfaceTable::Member &member);
    QDBusMessage updateAnswer(const QDBusMessage &call, const QDBusConnection &connection);
    // Answers a property call, or sends its answer later (a setter with a prompt).
    void handleProperties(const QDBusMessage &call, const QDBusConnection &connection);
    QDBusMessage setProperty(const QDBusMessage &call);
    void noteClient(const QString &client);

    TTessaranAutomation &m_server;
    // Stays on the main thread: the context of the calls passed there.
    QObject m_mainThread;
    QMutex m_clientsMutex;
    QSet<QString> m_reportedClients;
};
