#pragma once

// Whether a termination signal (SIGTERM, SIGINT, SIGHUP) has arrived. The program's
// signal handler marks it; a wait that no event loop interrupts (a child process making
// the store) looks at it and gives up, so that the signal ends the start there too.
namespace TerminationRequest {

// Safe in a signal handler.
void mark();
void clear();
bool isMarked();

} // namespace TerminationRequest
