#pragma once

#include <QVector>

namespace xumexam::bench {

// What the server processes used, read from /proc: processor time and the peak resident size.
class ServerUsage
{
public:
    explicit ServerUsage(QVector<int> pids) : m_pids(std::move(pids)) {}
    // Processor seconds (user and system) of all the processes so far.
    double cpuSeconds() const;
    // The largest peak resident size of any of them, in MiB.
    double peakMiB() const;

private:
    QVector<int> m_pids;
};

} // namespace xumexam::bench
