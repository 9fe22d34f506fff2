#pragma once

#include <functional>

class EmbeddedConnection;

// Writes that lost a conflict with another writer of a shared server: a deadlock, a
// Galera cluster's certification failure (both error 1213) or a lock wait that timed out
// (1205). The server has undone the loser's transaction; it is run again whole, a few
// times, and then reported. The work must be a whole transaction (or one statement
// outside any), so a conflict never leaves it half done.
namespace ConflictRetry {

constexpr int Attempts = 4;

// Runs the work, again after a conflict; rethrows any other failure at once, and a
// conflict of the last attempt with a message saying how often it was tried. Inside a
// transaction of the connection the work runs once: the conflict undid the whole
// transaction, which its owner runs again.
void run(const EmbeddedConnection &connection, const std::function<void()> &work);

} // namespace ConflictRetry
