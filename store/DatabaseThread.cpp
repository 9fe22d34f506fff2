/*
 * Runs database work on one dedicated thread. run() hands a task to that thread, blocks until the
 * task finishes and rethrows whatever it threw. runWhenIdle() queues sliced background work, which
 * the thread takes up between tasks. Tasks and idle slices share one mutex and two condition
 * variables, and a pending task is taken before any idle slice. At program end, the worker's
 * destructor closes the idle queue, runs the atExit task on the thread and joins it.
 */
#include "store/DatabaseThread.h"

#include <condition_variable>
#include <deque>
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
    // m_thread is declared last, so every other member is built before loop() starts.
    Worker() : m_thread([this] { loop(); }) {}

    ~Worker()
    {
        {
            // Nothing of the server's own time runs after its shutdown.
            std::lock_guard<std::mutex> lock(m_mutex);
            // Closed first, so neither addIdleWork() nor runIdleSlice() can queue more work once
            // the queue is cleared.
            m_idleClosed = true;
            m_idleWork.clear();
        }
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
        // A call from the worker thread itself runs inline, because waiting for itself would block
        // forever.
        if (std::this_thread::get_id() == m_thread.get_id()) {
            work();
            return;
        }
        // One caller at a time: the hand-over holds one task and one answer.
        std::lock_guard<std::mutex> caller(m_callerMutex);
        std::exception_ptr failure;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Only the address is handed over. This is enough because the caller waits here until
            // m_finished is set.
            m_task = &work;
            m_finished = false;
            m_wake.notify_one();
            m_done.wait(lock, [this] { return m_finished; });
            failure = m_failure;
            // Reset so the next caller does not rethrow this failure.
            m_failure = nullptr;
        }
        if (failure)
            std::rethrow_exception(failure);
    }

    void setAtExit(const std::function<void()> &work) { m_atExit = work; }

    void addIdleWork(const void *owner, const std::function<bool()> &slice)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_idleClosed)
                return;
            m_idleWork.push_back({owner, slice});
        }
        m_wake.notify_one();
    }

    void finishIdleWork(const void *owner)
    {
        execute([this, owner] {
            std::deque<IdleWork> mine;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (auto work = m_idleWork.begin(); work != m_idleWork.end();) {
                    if (work->owner != owner) {
                        ++work;
                        continue;
                    }
                    mine.push_back(*work);
                    work = m_idleWork.erase(work);
                }
            }
            for (IdleWork &work : mine) {
                // Runs each of the owner's works to completion in queue order. No other idle slice
                // runs meanwhile, since those run on this thread.
                while (work.slice()) {
                }
            }
        });
    }

    void cancelIdleWork(const void *owner)
    {
        // On the database thread, so no slice of the owner's runs meanwhile.
        execute([this, owner] {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto work = m_idleWork.begin(); work != m_idleWork.end();)
                work = work->owner == owner ? m_idleWork.erase(work) : work + 1;
        });
    }

private:
    struct IdleWork
    {
        const void *owner;
        std::function<bool()> slice;
    };

    void loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_task != nullptr || m_stopping || !m_idleWork.empty(); });
            // On stop, a task already handed over still runs first.
            if (m_stopping && !m_task)
                return;
            if (!m_task) {
                runIdleSlice(lock);
                continue;
            }
            const std::function<void()> *task = m_task;
            // The task runs unlocked so that it and other threads can queue idle work meanwhile.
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

    // One slice of the first idle work, which goes to the back of the queue while it
    // has more to do: several owners' work takes turns.
    void runIdleSlice(std::unique_lock<std::mutex> &lock)
    {
        IdleWork work = m_idleWork.front();
        m_idleWork.pop_front();
        lock.unlock();
        const bool more = work.slice();
        lock.lock();
        // A slice that returns false ends its work. Once the queue is closed, nothing is put back.
        if (more && !m_idleClosed)
            m_idleWork.push_back(std::move(work));
    }

    std::mutex m_callerMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    // Set during the hand-over and cleared when loop() finishes the task. m_finished then wakes
    // the single waiting caller.
    const std::function<void()> *m_task = nullptr;
    bool m_finished = false;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::function<void()> m_atExit;
    std::deque<IdleWork> m_idleWork;
    bool m_idleClosed = false;
    std::thread m_thread;
};

Worker &worker()
{
    // Created by the first call. Its destruction at program end runs the atExit task and stops the
    // thread.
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

void runWhenIdle(const void *owner, const std::function<bool()> &slice)
{
    worker().addIdleWork(owner, slice);
}

void finishIdleWork(const void *owner)
{
    worker().finishIdleWork(owner);
}

void cancelIdleWork(const void *owner)
{
    worker().cancelIdleWork(owner);
}

} // namespace DatabaseThread
