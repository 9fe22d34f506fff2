#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP as an ordinary event: the handler only writes a byte to a
// pipe, and the event loop turns it into received(), so the program ends through its
// normal path and shuts the store down cleanly. A signal that arrives during a step
// the loop cannot interrupt is seen by isReceived() at once, before received() is emitted.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isReceived() const;

signals:
    void received(int signal);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
