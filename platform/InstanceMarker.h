#pragma once

#include <QString>

// The instance marker "Tessaran3": a lock file in the user's runtime folder
// ($XDG_RUNTIME_DIR, or a per-user temporary folder), created and locked in one
// step so that two starts at the same moment cannot both see no marker. The lock
// is held for the life of the process; the kernel drops it when the process ends,
// even on a crash.
QString InstanceMarkerPath();

// True when another process holds the marker; otherwise this process now holds it.
// A marker that cannot be created is not an obstacle: the program then runs as the
// first instance.
bool IsAnotherInstanceRunning();
