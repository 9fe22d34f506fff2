/*
 * Uses an exclusive, non-blocking flock on a file in the runtime folder as a per-user instance
 * marker. A descriptor that wins the lock is kept in markerDescriptor, so later calls in this
 * process answer false without trying again.
 */
#include "platform/InstanceMarker.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The descriptor that holds the lock; kept open until the process ends.
int markerDescriptor = -1;
} // namespace

QString InstanceMarkerPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/Tessaran3");
}

bool IsAnotherInstanceRunning()
{
    if (markerDescriptor >= 0)
        return false;
    const QByteArray path = QFile::encodeName(InstanceMarkerPath());
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        markerDescriptor = descriptor;
        return false;
    }
    // Only a lock held elsewhere counts; any other flock failure, like a failed open, lets this
    // process run.
    const bool heldElsewhere = errno == EWOULDBLOCK;
    ::close(descriptor);
    return heldElsewhere;
}
