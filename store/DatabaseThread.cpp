#include "DatabaseThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace DatabaseThread {

namespace {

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
        std::unique_lock<std::mutex> lock(m_mutex);
        m_task = &work;
        m_failure = nullptr;
        m_finished = false;
        m_wake.notify_all();
        m_done.wait(lock, [this] { return m_finished; });
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

    void setAtExit(const std::function<void()> &work) { m_atExit = work; }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_task || m_stopping; });
            if (!m_task)
                return;
            try {
                (*m_task)();
            } catch (...) {
                m_failure = std::current_exception();
            }
            m_task = nullptr;
            m_finished = true;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void()> *m_task = nullptr;
    std::exception_ptr m_failure;
    bool m_finished = false;
    bool m_stopping = false;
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
