#include "HttpFront.h"

#include "ApiService.h"
#include "ServerSettings.h"

#include <httplib.h>
#include <sys/socket.h>

namespace xumexam {

namespace {
const char *const kCborType = "application/cbor";
}

HttpFront::HttpFront(ApiService &api, const ServerSettings &settings) : m_api(api), m_settings(settings) {}

HttpFront::~HttpFront() = default;

bool HttpFront::bind(QString *error)
{
    if (m_settings.tlsCertificate.isEmpty()) {
        m_server = std::make_unique<httplib::Server>();
    } else {
        auto tls = std::make_unique<httplib::SSLServer>(m_settings.tlsCertificate.toLocal8Bit().constData(),
                                                        m_settings.tlsKey.toLocal8Bit().constData());
        if (!tls->is_valid()) {
            *error = QStringLiteral("the TLS certificate or key cannot be loaded");
            return false;
        }
        m_server = std::move(tls);
    }
    const int workers = m_settings.workers;
    m_server->new_task_queue = [workers] { return new httplib::ThreadPool(size_t(workers)); };
    m_server->set_payload_max_length(size_t(m_settings.maxRequestBytes));
    m_server->set_keep_alive_max_count(size_t(m_settings.keepAliveMaxRequests));
    m_server->set_keep_alive_timeout(m_settings.keepAliveSeconds);
    m_server->set_tcp_nodelay(true);
    m_server->set_read_timeout(30, 0);
    m_server->set_write_timeout(30, 0);

    auto serve = [this](const httplib::Request &req, httplib::Response &res) {
        const ApiReply reply =
            m_api.handle(QString::fromStdString(req.path),
                         QByteArray::fromRawData(req.body.data(), qsizetype(req.body.size())));
        res.status = reply.status;
        res.set_content(reply.body.constData(), size_t(reply.body.size()), kCborType);
    };
    for (const char *path : {"/open", "/execute", "/apply", "/call"})
        m_server->Post(path, serve);
    // Requests the HTTP layer refused itself (oversized body, unknown path) get an error reply too.
    m_server->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &req, httplib::Response &res) {
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            const ApiReply reply = ApiService::transportFailure(
                res.status, QString::fromStdString(req.method), QString::fromStdString(req.path));
            res.status = reply.status;
            res.set_content(reply.body.constData(), size_t(reply.body.size()), kCborType);
            return httplib::Server::HandlerResponse::Handled;
        }));

    // The library listens with a tiny backlog; a room of workstations connecting at once would
    // overflow it and see their connections reset. Widen it once bound. Plain SO_REUSEADDR,
    // so a second server can never share the port.
    int listeningSocket = -1;
    m_server->set_socket_options([&listeningSocket](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listeningSocket = sock;
    });
    const std::string host = m_settings.listenAddress.toStdString();
    if (m_settings.port == 0) {
        m_port = m_server->bind_to_any_port(host);
    } else {
        m_port = m_server->bind_to_port(host, m_settings.port) ? m_settings.port : -1;
    }
    if (m_port < 0) {
        *error = QStringLiteral("cannot listen on %1:%2").arg(m_settings.listenAddress).arg(m_settings.port);
        return false;
    }
    ::listen(listeningSocket, SOMAXCONN);
    return true;
}

bool HttpFront::run()
{
    return m_server->listen_after_bind();
}

void HttpFront::stop()
{
    if (m_server)
        m_server->stop();
}

} // namespace xumexam
