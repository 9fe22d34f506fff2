#pragma once

#include <functional>

// The one thread that drives the embedded server. The server looks up the calling
// thread's stack bounds on every statement, which for a process's main thread means
// parsing /proc/self/maps (a third of a lookup's time); a worker thread avoids it.
// Callers block until their work is done, so the program stays single-threaded in
// effect: no two statements ever run at once.
namespace DatabaseThread {

// Runs the work on the database thread and rethrows what it threw.
void run(const std::function<void()> &work);

// Work to run on the database thread when the process exits (the server's shutdown).
void runAtExit(const std::function<void()> &work);

} // namespace DatabaseThread
