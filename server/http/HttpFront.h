#pragma once

#include <memory>
#include <QString>

namespace httplib {
class Server;
}

namespace xumexam {

class ApiService;
struct ServerSettings;

// HTTP/1.1 front of the server: POST /open, /execute, /apply and /call with CBOR bodies, on a
// pool of workers, keep-alive bounded so idle workstations do not hold workers for long.
class HttpFront
{
public:
    HttpFront(ApiService &api, const ServerSettings &settings);
    ~HttpFront();

    bool bind(QString *error);
    int port() const { return m_port; }
    // Serves until stop(); requests in flight finish first.
    bool run();
    void stop();

private:
    ApiService &m_api;
    const ServerSettings &m_settings;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = -1;
};

} // namespace xumexam
