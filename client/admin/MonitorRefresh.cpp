/*
 * Reads one exam on a worker thread and emits the result outside it. While m_thread is set start()
 * refuses, so m_connection, m_reading and m_tally are the worker's until deliver() clears it.
 */
#include "MonitorRefresh.h"

#include "RemoteConnection.h"

#include <QThread>

using namespace xumexam;

MonitorRefresh::MonitorRefresh(RemoteConnection &session, QObject *parent)
    : QObject(parent), m_session(session), m_connection(std::make_unique<RemoteConnection>())
{}

MonitorRefresh::~MonitorRefresh()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool MonitorRefresh::start(int examid)
{
    if (m_thread)
        return false;
    m_connection->shareSessionOf(m_session);
    m_thread =
        QThread::create([this, examid] { m_reading = ExamMonitor::read(*m_connection, examid, &m_tally); });
    connect(m_thread, &QThread::finished, this, &MonitorRefresh::deliver, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

bool MonitorRefresh::isRunning() const
{
    return m_thread != nullptr;
}

bool MonitorRefresh::wait(int ms)
{
    if (!m_thread)
        return true;
    if (!m_thread->wait(ms))
        return false;
    deliver();
    return true;
}

void MonitorRefresh::deliver()
{
    // After wait() has delivered, that thread's queued signal still arrives; it finds no thread or
    // a newer one still reading.
    if (!m_thread || !m_thread->isFinished())
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // m_thread is already null here, so a slot may call start() again.
    const ExamMonitor::Reading reading = std::move(m_reading);
    m_reading = {};
    Q_EMIT finished(reading);
}
