/*
 * Turns termination signals into event-loop work: the handler marks the request and writes the
 * signal number as one byte to a pipe, and a socket notifier on the read end drains it and emits
 * received(). The pipe's two ends are file-scope, shared by the handler, the constructor and the
 * destructor.
 */
#include "app/TerminationSignals.h"

#include "platform/TerminationRequest.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};
constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int number)
{
    // write() may change errno, so the interrupted code gets its own value back.
    const int saved = errno;
    TerminationRequest::mark();
    const char byte = char(number);
    if (write(signalPipe[1], &byte, 1) < 0) {
        // The pipe is full: a termination is pending already.
    }
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    // Non-blocking: a full pipe makes the handler's write fail instead of hanging it, and
    // readSignal's loop ends once the pipe is empty.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("Cannot create the pipe for termination signals");
    // Cleared before the handlers go in, so hasEnded() starts false unless a signal arrives from
    // here on.
    TerminationRequest::clear();
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    struct sigaction action{};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : Handled)
        sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // The default actions come back before the pipe closes.
    for (int number : Handled)
        signal(number, SIG_DFL);
    close(signalPipe[0]);
    close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

bool TerminationSignals::hasEnded() const
{
    return m_ended || TerminationRequest::isMarked();
}

void TerminationSignals::endEveryLoop()
{
    m_ended = true;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *widget : windows) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                dialog->reject();
        }
    }
    QCoreApplication::exit(0);
}

void TerminationSignals::readSignal()
{
    char byte = 0;
    while (read(signalPipe[0], &byte, 1) == 1)
        emit received(int(byte));
}
