#pragma once

#include "ApiService.h"
#include "HttpConnection.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <memory>
#include <optional>

namespace xumexam {

class ConnectionTable;
struct ServerSettings;
class WorkerPool;

// What every connection of one front shares.
struct HttpSessionContext
{
    ApiService &api;
    const ServerSettings &settings;
    WorkerPool &workers;
    ConnectionTable &table;
};

using PlainStream = boost::beast::tcp_stream;
using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

// One client connection on its own strand of the I/O threads. It reads a request, each part
// within its time-out, hands the complete request to the workers and writes their reply, then
// waits for the next request without holding any thread. A request the front refuses gets its
// error reply from ApiService::transportFailure and the connection closes; a slow sender is cut off.
template <class Stream>
class HttpSession : public HttpConnection, public std::enable_shared_from_this<HttpSession<Stream>>
{
public:
    HttpSession(Stream stream, const HttpSessionContext &context, const boost::asio::ip::address &address);
    ~HttpSession() override;

    // Serves the connection; with a refusal status, answers with it and closes instead.
    void start(int refusal);
    const boost::asio::ip::address &remoteAddress() const override { return m_address; }
    void shutDown() override;

private:
    enum class Phase
    {
        Reading, // waiting for a request or reading one: a stop closes at once
        Working, // the request is with the workers
        Writing,
        Closing, // the last reply is out; lingering for the client to close
        Closed
    };
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::span_body<const char>>;

    boost::beast::tcp_stream &socketLayer() { return boost::beast::get_lowest_layer(m_stream); }
    void begin(int refusal);
    void awaitRequest();
    void readHeader();
    void onHeader(const boost::beast::error_code &error);
    void readBody();
    void readFailed(const boost::beast::error_code &error);
    void handOver();
    void refuse(int status);
    void send(ApiReply reply, bool requestKeepsAlive);
    void finish();
    void drain();
    void close();

    Stream m_stream;
    const HttpSessionContext m_context;
    const boost::asio::ip::address m_address;
    boost::beast::flat_buffer m_buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> m_parser;
    Response m_response;
    QByteArray m_replyBody;
    Phase m_phase = Phase::Reading;
    unsigned m_version = 11;
    int m_served = 0;
    bool m_stopping = false;
};

extern template class HttpSession<PlainStream>;
extern template class HttpSession<TlsStream>;

} // namespace xumexam
