#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace xumexam {

// A fixed number of threads running complete requests; each thread keeps its own database
// connection (Database::connection()), opened as it starts and closed when it ends.
// A job goes to the worker that went idle last: a few busy threads stay warm, with their
// connections, instead of every thread of a large pool taking turns.
class WorkerPool
{
public:
    ~WorkerPool();

    // Each thread runs onStart, then takes jobs.
    void start(int threads, const std::function<void()> &onStart = {});
    void submit(std::function<void()> job);
    // Drops the jobs not yet started and ends the threads once the running ones are done.
    void finish();

private:
    // One worker's wake-up and the job handed straight to it.
    struct Slot
    {
        std::condition_variable wake;
        std::function<void()> job;
    };

    void work(Slot &slot);

    std::mutex m_lock;
    std::deque<std::function<void()>> m_jobs; // waiting for a worker
    std::vector<Slot *> m_idle;               // the last to go idle at the back
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::vector<std::thread> m_threads;
    bool m_finishing = false;
};

} // namespace xumexam
