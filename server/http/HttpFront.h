#pragma once

#include <functional>
#include <memory>
#include <QString>

namespace xumexam {

class ApiService;
struct ServerSettings;

// HTTP/1.1 front of the server: POST /open, /execute, /apply and /call with CBOR bodies. A few
// I/O threads read requests from every connection without a thread per connection, so idle and
// slow clients cost no worker; complete requests go to a pool of `workers` threads running
// ApiService::handle. Limits per connection: header, body and idle time-outs, the body size on
// every framing, connections per client address and in total.
class HttpFront
{
public:
    HttpFront(ApiService &api, const ServerSettings &settings);
    ~HttpFront();

    bool bind(QString *error);
    int port() const;
    // Serves until stop(): then accepts no more, lets the requests in flight finish and answer,
    // closes every other connection, and returns within a few seconds whatever the clients do.
    // Each worker thread runs workerStart before its first request.
    void run(const std::function<void()> &workerStart = {});
    // Safe from any thread, before or during run().
    void stop();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace xumexam
