#pragma once

#include "ExamMonitor.h"

#include <atomic>
#include <functional>
#include <memory>
#include <QString>
#include <thread>
#include <vector>

namespace xumexam {
class RemoteConnection;
}

namespace xumexam::bench {

class CampusSeed;
class ServerUsage;

// The exam office's monitor during an exam day: a logged-in staff user whose view reads the
// whole exam every interval, as the monitor form does, beside the candidates.
class MonitorWatch
{
public:
    MonitorWatch(const QString &host, int port);
    ~MonitorWatch();

    // An exam-office user of the seed's password, logged in through the login statement.
    bool logInAsOffice(CampusSeed &seed, QString *error);
    // Refreshes every intervalSeconds on a thread of its own until stop.
    void start(int examid, double intervalSeconds);
    void stop();

    struct Figures
    {
        int refreshes = 0;
        int failures = 0;
        int rows = 0; // of the last refresh
        double p50Ms = 0, maxMs = 0;
    };
    Figures figures() const;
    // Refreshes count times, each a first one reading every backup row when full, else what came
    // since the last; between runs before each, outside the measurement. The servers' processor
    // time per refresh in milliseconds, -1 when one failed.
    double serverMsPerRefresh(int examid, int count, const ServerUsage &usage, bool full = false,
                              const std::function<void()> &between = {});

private:
    bool refresh(int examid, double *ms, int *rows);

    std::unique_ptr<RemoteConnection> m_connection;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::vector<double> m_times;
    int m_failures = 0;
    int m_rows = 0;
    ExamMonitor::Tally m_tally;
};

} // namespace xumexam::bench
