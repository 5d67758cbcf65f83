#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace xumexam {

// A fixed number of threads running complete requests; each thread keeps its own database
// connection (Database::connection()), opened on its first request and closed when it ends.
class WorkerPool
{
public:
    ~WorkerPool();

    void start(int threads);
    void submit(std::function<void()> job);
    // Drops the jobs not yet started and ends the threads once the running ones are done.
    void finish();

private:
    void work();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_finishing = false;
};

} // namespace xumexam
