#pragma once

#include "ExamMonitor.h"

#include <memory>
#include <QObject>

class QThread;

namespace xumexam {
class RemoteConnection;
}

// Runs the monitor's reads on a thread of their own, over a connection of their own that shares
// the session of the module's, so the view stays responsive while 2,000 rows come.
class MonitorRefresh : public QObject
{
    Q_OBJECT
public:
    explicit MonitorRefresh(xumexam::RemoteConnection &session, QObject *parent = nullptr);
    ~MonitorRefresh() override; // waits for a read still running

    // False while a read runs: the next tick tries again.
    bool start(int examid);
    bool isRunning() const;
    // Waits up to ms for the running read and hands its result over at once.
    bool wait(int ms);

Q_SIGNALS:
    void finished(const ExamMonitor::Reading &reading);

private:
    void deliver();

    xumexam::RemoteConnection &m_session;
    std::unique_ptr<xumexam::RemoteConnection> m_connection;
    QThread *m_thread = nullptr;
    ExamMonitor::Reading m_reading;
    ExamMonitor::Tally m_tally; // the worker's while it reads
};
