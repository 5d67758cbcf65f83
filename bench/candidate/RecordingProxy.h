#pragma once

#include <memory>
#include <mutex>
#include <QByteArray>
#include <QString>
#include <QVector>
#include <thread>

namespace httplib {
class Server;
}

namespace xumexam::bench {

// One call of the wire as a client sent it.
struct RecordedCall
{
    QString path;
    QByteArray body;
};

// A loopback stand-in for a server that passes every call on to it and keeps what was sent, so
// that the statements one candidate's exam makes can be played again elsewhere. The session
// token and the service key go through both ways, so the client behind it logs in as it would.
class RecordingProxy
{
public:
    RecordingProxy(QString host, int port);
    ~RecordingProxy();
    // The proxy's own port; 0 when it could not listen.
    int port() const { return m_port; }
    QVector<RecordedCall> calls() const;

private:
    QString m_host;
    int m_targetPort;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_lock;
    QVector<RecordedCall> m_calls;
};

} // namespace xumexam::bench
