/*
 * Hands jobs from other threads to the main thread through one process-wide queue. runOnMainThread
 * queues a job, wakes a main thread waiting in runMainThreadWorkUntil, posts an event as well, and
 * blocks until the job is marked finished. Whichever route comes first drains the queue in order;
 * a later one may find it empty.
 */
#include "fill/main_thread_work.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace sestava {

namespace {

struct Job {
    std::function<void()> work;
    bool finished = false;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<Job>> jobs;
};

Queue& queue()
{
    static Queue q;
    return q;
}

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void runPending()
{
    Queue& q = queue();
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::lock_guard lock(q.mutex);
            if (q.jobs.empty())
                return;
            job = std::move(q.jobs.front());
            q.jobs.pop_front();
        }
        // The lock is not held while the job runs, so other threads can queue more work meanwhile.
        job->work();
        {
            std::lock_guard lock(q.mutex);
            // Set under the mutex; otherwise the waiting thread could test the flag, miss the
            // notification and sleep on.
            job->finished = true;
        }
        q.changed.notify_all();
    }
}

} // namespace

bool runOnMainThread(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QThread::currentThread() == app->thread()) {
        work();
        return true;
    }
    Queue& q = queue();
    // The queue side and the waiting thread share ownership, so the job outlives whichever lets go
    // first.
    auto job = std::make_shared<Job>();
    job->work = work;
    {
        std::lock_guard lock(q.mutex);
        q.jobs.push_back(job);
    }
    q.changed.notify_all();
    // Whichever comes first runs it: the event loop or a waiting main thread.
    QMetaObject::invokeMethod(app, &runPending, Qt::QueuedConnection);
    std::unique_lock lock(q.mutex);
    q.changed.wait(lock, [&] { return job->finished; });
    return true;
}

void runMainThreadWorkUntil(const std::atomic<bool>& done)
{
    const bool main = onMainThread();
    Queue& q = queue();
    while (!done.load(std::memory_order_acquire)) {
        if (main)
            runPending();
        std::unique_lock lock(q.mutex);
        // The worker sets `done` without the lock: look again now and then.
        q.changed.wait_for(lock, std::chrono::milliseconds(5),
                           [&] { return (main && !q.jobs.empty()) || done.load(std::memory_order_acquire); });
    }
}

} // namespace sestava
