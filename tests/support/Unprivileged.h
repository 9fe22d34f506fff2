// runUnprivileged (tessaran_test_unprivileged): work on a thread that file permissions bind, even as root.
#pragma once

#include <functional>

// Runs work on a thread of its own that file permissions bind, even when the tests run
// as root: the thread gives up for good the capabilities that let the superuser read
// and write past them (access() included), then ends. The caller waits; an exception
// thrown by the work reaches the caller. For an ordinary user it only adds the thread.
void runUnprivileged(const std::function<void()> &work);
