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

// Work of the database thread's own time, done in short slices while no caller waits:
// a caller waits at most for the slice that runs when it comes. The slice is called
// again while it answers true; it handles its own failures (nobody waits for it to throw
// to). The owner names the work for cancelIdleWork.
void runWhenIdle(const void *owner, const std::function<bool()> &slice);

// Does the owner's idle work to its end now, on the database thread.
void finishIdleWork(const void *owner);

// Drops the owner's idle work; once it answers, none of it runs or will run.
void cancelIdleWork(const void *owner);

} // namespace DatabaseThread
