#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP as an ordinary event: the handler only writes a byte to a
// pipe, and the event loop turns it into received(), so the program ends through its
// normal path and shuts the store down cleanly. A signal that arrives during a step
// the loop cannot interrupt is seen by hasEnded() at once, before received() is emitted.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // True once a termination signal has arrived or endEveryLoop() has run: the start
    // then goes no further.
    bool hasEnded() const;

public slots:
    // Ends every running event loop: the main one and those of the message boxes and
    // dialogs open meanwhile (which are closed), at start-up as later. Loops begun
    // afterwards return at once. Also serves the program's other ends that may come
    // while a box is open (the bus gone, the last client left).
    void endEveryLoop();

signals:
    void received(int signal);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    bool m_ended = false;
};
