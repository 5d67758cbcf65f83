/*
 * Hands each job either straight to an idle worker's slot or, when none is idle, to a shared queue
 * that workers empty before they go idle. One mutex guards the queue, the idle list and the slots'
 * jobs.
 */
#include "WorkerPool.h"

namespace xumexam {

WorkerPool::~WorkerPool()
{
    finish();
}

void WorkerPool::start(int threads, const std::function<void()> &onStart)
{
    for (int i = 0; i < threads; ++i) {
        m_slots.push_back(std::make_unique<Slot>());
        m_threads.emplace_back([this, onStart, slot = m_slots.back().get()] {
            if (onStart)
                onStart();
            work(*slot);
        });
    }
}

void WorkerPool::submit(std::function<void()> job)
{
    Slot *worker = nullptr;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (m_idle.empty()) {
            m_jobs.push_back(std::move(job));
            return;
        }
        // The slot leaves the idle list under the lock, so a second submit() cannot overwrite its
        // job.
        worker = m_idle.back();
        m_idle.pop_back();
        worker->job = std::move(job);
    }
    worker->wake.notify_one();
}

void WorkerPool::finish()
{
    // Swapped out so that the dropped jobs, and whatever they captured, are destroyed outside the
    // lock.
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_finishing = true;
        dropped.swap(m_jobs);
    }
    for (const auto &slot : m_slots)
        slot->wake.notify_one();
    for (std::thread &thread : m_threads)
        thread.join();
    m_threads.clear();
    m_idle.clear();
    m_slots.clear();
}

void WorkerPool::work(Slot &slot)
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            if (!m_jobs.empty()) {
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            } else {
                m_idle.push_back(&slot);
                slot.wake.wait(guard, [&] { return m_finishing || slot.job; });
                // The job is tested rather than the flag: one already handed over still runs
                // during finish().
                if (!slot.job)
                    return;
                job = std::move(slot.job);
                slot.job = nullptr;
            }
        }
        job();
    }
}

} // namespace xumexam
