#pragma once

#include <functional>

// The one thread that drives the embedded server. The server looks up the calling
// thread's stack bounds on every statement, which for a process's main thread means
// parsing /proc/self/maps (a third of a lookup's time); a worker thread avoids it.
// Callers block until their work is done, and callers on several threads take turns,
// so no two statements ever run at once.
namespace DatabaseThread {

// Runs the work on the database thread and rethrows what it threw; safe to call from
// any thread.
void run(const std::function<void()> &work);

// Work to run on the database thread when the process exits (the server's shutdown).
void runAtExit(const std::function<void()> &work);

} // namespace DatabaseThread
