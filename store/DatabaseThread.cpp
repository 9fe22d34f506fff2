#include "store/DatabaseThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace DatabaseThread {

namespace {

// The hand-over sleeps at once on both sides: a thread spinning for its turn takes
// the core the other side needs on a machine of few cores.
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
        m_wake.notify_one();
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
        std::exception_ptr failure;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_task = &work;
            m_finished = false;
            m_wake.notify_one();
            m_done.wait(lock, [this] { return m_finished; });
            failure = m_failure;
            m_failure = nullptr;
        }
        if (failure)
            std::rethrow_exception(failure);
    }

    void setAtExit(const std::function<void()> &work) { m_atExit = work; }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_task != nullptr || m_stopping; });
            if (!m_task)
                return;
            const std::function<void()> *task = m_task;
            lock.unlock();
            std::exception_ptr failure;
            try {
                (*task)();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            m_task = nullptr;
            m_failure = failure;
            m_finished = true;
            m_done.notify_one();
        }
    }

    std::mutex m_callerMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void()> *m_task = nullptr;
    bool m_finished = false;
    bool m_stopping = false;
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
