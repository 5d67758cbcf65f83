/*
 * Listens on a loopback port, notes the path and body of each call, posts it on to the target and
 * hands the answer back. The server runs on its own thread from construction to destruction, and
 * its handlers share the list of calls with calls() under m_lock.
 */
#include "RecordingProxy.h"

#include "ApiService.h"

#include <httplib.h>

namespace xumexam::bench {

namespace {

// Header names ignore case, so they are compared in lower case. Copying these would clash with
// those the proxy's own response sets.
bool isTransportHeader(const std::string &name)
{
    const QByteArray lower = QByteArray::fromStdString(name).toLower();
    return lower == "content-length" || lower == "content-type" || lower == "connection" ||
           lower == "keep-alive" || lower == "transfer-encoding";
}

} // namespace

RecordingProxy::RecordingProxy(QString host, int port)
    : m_host(std::move(host)), m_targetPort(port), m_server(std::make_unique<httplib::Server>())
{
    auto forward = [this](const httplib::Request &req, httplib::Response &res) {
        {
            // The lock ends with this block, before the forwarding, so a slow target does not hold
            // up other calls. A call is kept even when the target never answers.
            std::lock_guard<std::mutex> guard(m_lock);
            m_calls << RecordedCall{QString::fromStdString(req.path), QByteArray::fromStdString(req.body)};
        }
        httplib::Client target(m_host.toStdString(), m_targetPort);
        target.set_read_timeout(60, 0);
        httplib::Headers headers;
        for (const char *name : {SessionHeader, ServiceKeyHeader}) {
            if (req.has_header(name))
                headers.emplace(name, req.get_header_value(name));
        }
        const auto answer = target.Post(req.path, headers, req.body, "application/cbor");
        if (!answer) {
            res.status = 502;
            return;
        }
        res.status = answer->status;
        // The transport's own headers are the proxy's; the rest, the session token among them, pass.
        for (const auto &[name, value] : answer->headers) {
            if (!isTransportHeader(name))
                res.set_header(name.c_str(), value);
        }
        res.set_content(answer->body, "application/cbor");
    };
    for (const char *path : {"/open", "/openbatch", "/execute", "/apply", "/call"})
        m_server->Post(path, forward);
    // Bound before the thread starts, so the port is known once the constructor returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port > 0)
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
}

RecordingProxy::~RecordingProxy()
{
    // Makes listen_after_bind return, without which the join would wait forever.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QVector<RecordedCall> RecordingProxy::calls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

} // namespace xumexam::bench
