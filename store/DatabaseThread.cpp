#include "DatabaseThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace DatabaseThread {

namespace {

// Waking a sleeping thread costs more than most statements on a virtual machine, so
// both sides spin for a moment before they sleep: a burst of statements (an update run,
// a client's requests) hands over without sleeping at all.
constexpr auto SpinBeforeSleep = std::chrono::microseconds(1500);

template<typename Ready>
bool spinUntil(Ready ready)
{
    const auto deadline = std::chrono::steady_clock::now() + SpinBeforeSleep;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class Worker
{
public:
    Worker() : m_thread([this] { loop(); }) {}

    ~Worker()
    {
        if (m_atExit)
            execute(m_atExit);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void execute(const std::function<void()> &work)
    {
        if (std::this_thread::get_id() == m_thread.get_id()) {
            work();
            return;
        }
        // One caller at a time: the hand-over holds one task and one answer.
        std::lock_guard<std::mutex> caller(m_callerMutex);
        m_failure = nullptr;
        m_finished.store(false);
        m_task.store(&work);
        if (m_sleeping.load()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_wake.notify_all();
        }
        if (!spinUntil([this] { return m_finished.load(); })) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_done.wait(lock, [this] { return m_finished.load(); });
        }
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

    void setAtExit(const std::function<void()> &work) { m_atExit = work; }

private:
    const std::function<void()> *nextTask()
    {
        if (!spinUntil([this] { return m_task.load() != nullptr || m_stopping; })) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_sleeping.store(true);
            m_wake.wait(lock, [this] { return m_task.load() != nullptr || m_stopping; });
            m_sleeping.store(false);
        }
        return m_task.load();
    }

    void loop()
    {
        while (const std::function<void()> *task = nextTask()) {
            try {
                (*task)();
            } catch (...) {
                m_failure = std::current_exception();
            }
            m_task.store(nullptr);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_finished.store(true);
            }
            m_done.notify_all();
        }
    }

    std::mutex m_callerMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::atomic<const std::function<void()> *> m_task{nullptr};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_sleeping{false};
    std::atomic<bool> m_stopping{false};
    std::exception_ptr m_failure;
    std::function<void()> m_atExit;
    std::thread m_thread;
};

Worker &worker()
{
    static Worker instance;
    return instance;
}

} // namespace

void run(const std::function<void()> &work)
{
    worker().execute(work);
}

void runAtExit(const std::function<void()> &work)
{
    worker().setAtExit(work);
}

} // namespace DatabaseThread
