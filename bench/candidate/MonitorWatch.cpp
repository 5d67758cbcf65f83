/*
 * Reads one exam again and again as a staff user and measures what that costs. After
 * logInAsOffice, start does this on a thread of its own for figures to sum up, while
 * serverMsPerRefresh does it on the caller's thread and weighs the servers' processor time. Both
 * ways share the connection, the tally and the row count without a lock, so call stop before
 * figures or serverMsPerRefresh.
 */
#include "MonitorWatch.h"

#include "CampusSeed.h"
#include "ClientDataSet.h"
#include "ExamMonitor.h"
#include "PasswordSubstitution.h"
#include "RemoteConnection.h"
#include "ServerUsage.h"
#include "statements/ShellStatements.h"

#include <algorithm>
#include <chrono>
#include <QElapsedTimer>

namespace xumexam::bench {

MonitorWatch::MonitorWatch(const QString &host, int port) : m_connection(std::make_unique<RemoteConnection>())
{
    m_connection->params() =
        QStringList{QStringLiteral("HostName=") + host, QStringLiteral("port=%1").arg(port)};
    m_connection->setTimeouts(5000, 60000);
}

// The thread uses this object's members and must end before they go; destroying a std::thread that
// is still joinable would also terminate the process.
MonitorWatch::~MonitorWatch()
{
    stop();
}

bool MonitorWatch::logInAsOffice(CampusSeed &seed, QString *error)
{
    const QString userid = QStringLiteral("4000001");
    // The substituted form is both stored in the user's row and sent with the login statement, so
    // the two match.
    const QString password = PasswordSubstitution::apply(seed.password());
    if (!seed.insert("ExamUserProvider",
                     {{{QStringLiteral("userid"), userid},
                       {QStringLiteral("username"), QStringLiteral("試務人員")},
                       {QStringLiteral("usertype"), QStringLiteral("4")},
                       {QStringLiteral("userpwd"), password},
                       {QStringLiteral("status"), QStringLiteral("1")}}},
                     error))
        return false;
    ClientDataSet user(QStringLiteral("CDSExamUser"), QStringLiteral("ExamUserProvider"));
    user.setConnection(m_connection.get());
    user.setCommandText(QLatin1String(statements::ExamUserByIdAndPassword));
    user.setParam(QStringLiteral("Q1"), userid);
    user.setParam(QStringLiteral("Q2"), password);
    // An open that succeeds but finds no row is a failed login too.
    if (!user.open() || user.recordCount() != 1) {
        *error = QStringLiteral("the monitor's login failed: ") + user.lastError();
        return false;
    }
    return true;
}

// The time is taken before the rows are built, so it covers the reading alone. The tally carries
// over from one call to the next.
bool MonitorWatch::refresh(int examid, double *ms, int *rows)
{
    QElapsedTimer timer;
    timer.start();
    const ExamMonitor::Reading reading = ExamMonitor::read(*m_connection, examid, &m_tally);
    *ms = double(timer.nsecsElapsed()) / 1e6;
    *rows = int(ExamMonitor::rows(reading).size());
    return reading.ok;
}

void MonitorWatch::start(int examid, double intervalSeconds)
{
    m_stop = false;
    m_thread = std::thread([this, examid, intervalSeconds] {
        const auto interval = std::chrono::milliseconds(qint64(intervalSeconds * 1000));
        auto next = std::chrono::steady_clock::now();
        while (!m_stop) {
            double ms = 0;
            int rows = 0;
            if (refresh(examid, &ms, &rows)) {
                m_times.push_back(ms);
                m_rows = rows;
            } else {
                ++m_failures;
            }
            // Moments advance by the interval and not from the end of a refresh. At 5 seconds, a
            // refresh of 1.2 leaves a wait of 3.8, and one of 7 is followed at once by the next.
            next += interval;
            // Short sleeps let stop end the wait within about 50 ms; a refresh under way is still
            // finished first.
            while (!m_stop && std::chrono::steady_clock::now() < next)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

// Can be called twice or without a start, since only a joinable thread is joined.
void MonitorWatch::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

MonitorWatch::Figures MonitorWatch::figures() const
{
    Figures f;
    f.refreshes = int(m_times.size());
    f.failures = m_failures;
    f.rows = m_rows;
    if (!m_times.empty()) {
        std::vector<double> sorted = m_times;
        std::sort(sorted.begin(), sorted.end());
        // With an even count this is the upper of the two middle times: 10, 20, 30 and 40 give 30.
        f.p50Ms = sorted[sorted.size() / 2];
        f.maxMs = sorted.back();
    }
    return f;
}

double MonitorWatch::serverMsPerRefresh(int examid, int count, const ServerUsage &usage, bool full,
                                        const std::function<void()> &between)
{
    double busy = 0;
    qint64 wall = 0;
    for (int i = 0; i < count; ++i) {
        if (between)
            between();
        // An empty tally makes the next refresh read every backup row again.
        if (full)
            m_tally = {};
        QElapsedTimer clock;
        clock.start();
        const double before = usage.cpuSeconds();
        double ms = 0;
        int rows = 0;
        if (!refresh(examid, &ms, &rows))
            return -1;
        m_rows = rows;
        busy += usage.cpuSeconds() - before;
        wall += clock.elapsed();
    }
    // What the servers spend meanwhile without the monitor (their timers, the database's own
    // housekeeping after a burst of writes) is not the monitor's.
    const double idleBefore = usage.cpuSeconds();
    // Idles as long as the refreshes took together, to subtract what the servers use anyway. With
    // 10 refreshes, 0.5 seconds busy and 0.1 idle give 40 ms each.
    std::this_thread::sleep_for(std::chrono::milliseconds(wall));
    const double idle = usage.cpuSeconds() - idleBefore;
    // The idle stretch can cost more than the refreshes did, hence the floor of 0; a count of 0
    // divides by 1.
    return qMax(0.0, busy - idle) * 1000 / qMax(1, count);
}

} // namespace xumexam::bench
