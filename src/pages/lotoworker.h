#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ferovine {

// Runs jobs one at a time, in the order they were posted, on a thread of its
// own. The draw page does all its box work here (opening, durable writes,
// closing) so that a click never waits for the disk, while the writes still
// reach the disk in the order of the changes.
class SerialWorker {
public:
    SerialWorker();
    // Runs the jobs still queued, then stops the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    // Queues a job. A job must not throw.
    void post(std::function<void()> job);
    // Blocks until every job posted so far has run.
    void waitIdle();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace ferovine
