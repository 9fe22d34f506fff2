#include "platform/TerminationRequest.h"

#include <atomic>

namespace TerminationRequest {

namespace {
// Lock-free, so a signal handler may set it while any thread reads it.
std::atomic<bool> marked{false};
static_assert(std::atomic<bool>::is_always_lock_free);
} // namespace

void mark()
{
    marked.store(true);
}

void clear()
{
    marked.store(false);
}

bool isMarked()
{
    return marked.load();
}

} // namespace TerminationRequest
