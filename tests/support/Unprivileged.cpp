/*
 * Runs work on a fresh thread that first drops the capabilities which let root bypass file
 * permissions, then hands any exception from the work back to the waiting caller.
 */
#include "tests/support/Unprivileged.h"

#include <QtGlobal>

#include <exception>
#include <thread>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Capabilities belong to a thread: the raw calls change the calling thread only.
void dropFileCapabilities()
{
    // A version-3 header with pid 0 targets the calling thread and uses two 32-bit data words.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        qFatal("capget failed");
    // All three bits are below 32, so only data[0] changes; clearing them from permitted means
    // they cannot be raised again.
    const uint32_t bypass = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    data[0].effective &= ~bypass;
    data[0].permitted &= ~bypass;
    data[0].inheritable &= ~bypass;
    if (syscall(SYS_capset, &header, data) != 0)
        qFatal("capset failed");
}

} // namespace

void runUnprivileged(const std::function<void()> &work)
{
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            dropFileCapabilities();
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // The join comes before failure is read, so the worker's write to it is complete.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
