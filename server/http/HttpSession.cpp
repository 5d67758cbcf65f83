/*
 * Carries one HTTP connection, plain or TLS, from its first byte to its close as a chain of
 * asynchronous steps, each started when the one before completes. A request passes through header,
 * screening and body to a worker, whose reply is posted back to the stream's executor and written
 * there; then the chain starts again or winds down. Failures leave it early, through an error
 * reply or a plain close. After construction the mutable members are used only on that executor,
 * so they need no lock. Every pending step holds a shared pointer that keeps the session alive.
 */
#include "HttpSession.h"

#include "ConnectionTable.h"
#include "RequestScreen.h"
#include "ServerSettings.h"
#include "WorkerPool.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <type_traits>

namespace xumexam {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

template <class Stream> constexpr bool kTls = std::is_same_v<Stream, TlsStream>;

// How long a closing connection waits for the client to take the last reply and close: closing
// while its request is still arriving would reset the connection and lose that reply.
constexpr std::chrono::seconds kLinger{2};
constexpr std::size_t kReadChunk = 4096;
constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

// The HTTP library's errors share one category; bad_method serves only to fetch it. The two errors
// excluded belong to it as well, but mean that the stream ended before or within a message, not
// that its bytes were malformed.
bool isParseError(const beast::error_code &error)
{
    return error.category() == http::make_error_code(http::error::bad_method).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}

} // namespace

template <class Stream>
HttpSession<Stream>::HttpSession(Stream stream, const HttpSessionContext &context,
                                 const asio::ip::address &address)
    : m_stream(std::move(stream)), m_context(context), m_address(address)
{}

template <class Stream> HttpSession<Stream>::~HttpSession()
{
    // Leaving here rather than in close() keeps the connection in the table until its last handler
    // or worker job has let go of it.
    m_context.table.leave(this);
}

// The session must already be owned by a shared_ptr, or shared_from_this() throws.
template <class Stream> void HttpSession<Stream>::start(int refusal)
{
    asio::dispatch(m_stream.get_executor(), [self = this->shared_from_this(), refusal] {
        if constexpr (kTls<Stream>) {
            self->socketLayer().expires_after(
                std::chrono::seconds(self->m_context.settings.headerTimeoutSeconds));
            self->m_stream.async_handshake(asio::ssl::stream_base::server,
                                           [self, refusal](const beast::error_code &error) {
                                               if (error)
                                                   return self->close();
                                               // Even a refusal waits for the handshake, because
                                               // the error reply has to travel encrypted.
                                               self->begin(refusal);
                                           });
        } else {
            self->begin(refusal);
        }
    });
}

template <class Stream> void HttpSession<Stream>::shutDown()
{
    asio::dispatch(m_stream.get_executor(), [self = this->shared_from_this()] {
        // In Working or Writing the flag is enough: the reply still goes out, and the session then
        // goes to finish() instead of awaiting another request.
        self->m_stopping = true;
        if (self->m_phase == Phase::Reading)
            self->close();
    });
}

template <class Stream> void HttpSession<Stream>::begin(int refusal)
{
    if (refusal != 0)
        refuse(refusal);
    else
        awaitRequest();
}

template <class Stream> void HttpSession<Stream>::awaitRequest()
{
    m_phase = Phase::Reading;
    // A parser takes one message only, so each request gets a new one and the body limit has to be
    // set again.
    m_parser.emplace();
    m_parser->body_limit(std::uint64_t(m_context.settings.maxRequestBytes));
    // Bytes already in the buffer belong to a request the client sent ahead. Waiting on the socket
    // first could stall until the idle time-out although the whole request is here.
    if (m_served == 0 || m_buffer.size() > 0)
        return readHeader();
    // Idle between requests: nothing held but the socket, until the first byte of the next one.
    m_buffer.shrink_to_fit();
    socketLayer().expires_after(std::chrono::seconds(m_context.settings.keepAliveSeconds));
    m_stream.async_read_some(
        m_buffer.prepare(kReadChunk),
        [self = this->shared_from_this()](const beast::error_code &error, std::size_t read) {
            if (error)
                return self->close();
            self->m_buffer.commit(read);
            self->readHeader();
        });
}

template <class Stream> void HttpSession<Stream>::readHeader()
{
    socketLayer().expires_after(std::chrono::seconds(m_context.settings.headerTimeoutSeconds));
    http::async_read_header(m_stream, m_buffer, *m_parser,
                            [self = this->shared_from_this()](const beast::error_code &error, std::size_t) {
                                self->onHeader(error);
                            });
}

template <class Stream> void HttpSession<Stream>::onHeader(const beast::error_code &error)
{
    if (error)
        return readFailed(error);
    const auto &header = m_parser->get();
    // Kept outside the parser, because handOver() moves the message out before the reply needs the
    // version.
    m_version = header.version();
    if (const int status = RequestScreen::refusal(header))
        return refuse(status);
    // Such a client may hold its body back until told to go on, so the screening comes first. When
    // no body is to come, is_done() is already true and the interim reply is left out.
    if (beast::iequals(header[http::field::expect], "100-continue") && !m_parser->is_done()) {
        asio::async_write(m_stream, asio::buffer(kContinue, sizeof kContinue - 1),
                          [self = this->shared_from_this()](const beast::error_code &error, std::size_t) {
                              if (error)
                                  return self->close();
                              self->readBody();
                          });
        return;
    }
    readBody();
}

template <class Stream> void HttpSession<Stream>::readBody()
{
    socketLayer().expires_after(std::chrono::seconds(m_context.settings.bodyTimeoutSeconds));
    http::async_read(m_stream, m_buffer, *m_parser,
                     [self = this->shared_from_this()](const beast::error_code &error, std::size_t) {
                         if (error)
                             return self->readFailed(error);
                         self->handOver();
                     });
}

// Header and body reads both end here on failure. A body over the limit gives 413, a malformed
// chunk 400; a time-out has an error of another category and only closes.
template <class Stream> void HttpSession<Stream>::readFailed(const beast::error_code &error)
{
    // What the client sent is wrong: it hears why. Otherwise it went away, was too slow, or
    // the server stops.
    if (isParseError(error))
        return refuse(error == http::error::body_limit ? 413 : 400);
    close();
}

template <class Stream> void HttpSession<Stream>::handOver()
{
    m_phase = Phase::Working;
    socketLayer().expires_never();
    // The job keeps the request alive through this pointer, which fromRawData() below relies on:
    // the QByteArray refers to the body's bytes without copying them.
    auto request = std::make_shared<Request>(m_parser->release());
    m_context.workers.submit([self = this->shared_from_this(), request] {
        // Without a '?', find() gives npos and the whole target is kept; "/call?x=1" becomes
        // "/call".
        const beast::string_view target = request->target().substr(0, request->target().find('?'));
        const QString path = QString::fromUtf8(target.data(), qsizetype(target.size()));
        const std::string &body = request->body();
        const auto header = [&request](const char *name) {
            const auto found = request->find(name);
            return found == request->end()
                       ? QString()
                       : QString::fromLatin1(found->value().data(), qsizetype(found->value().size()));
        };
        const CallOrigin caller{QString::fromStdString(self->m_address.to_string()), header(SessionHeader),
                                header(ServiceKeyHeader), header(MovedFromHeader)};
        ApiReply reply;
        try {
            reply = self->m_context.api.handle(
                path, QByteArray::fromRawData(body.data(), qsizetype(body.size())), caller);
        } catch (const std::bad_alloc &) {
            reply = ApiService::transportFailure(500, QStringLiteral("POST"), path);
        }
        asio::post(self->m_stream.get_executor(),
                   [self, reply = std::move(reply), keepAlive = request->keep_alive()]() mutable {
                       self->send(std::move(reply), keepAlive);
                   });
    });
}

// Also runs for a connection turned away at its start, when there is no parser yet; method and
// path then stay empty.
template <class Stream> void HttpSession<Stream>::refuse(int status)
{
    QString method, path;
    if (m_parser) {
        const auto &header = m_parser->get();
        method = QString::fromStdString(std::string(header.method_string()));
        path = QString::fromStdString(std::string(header.target()));
    }
    // The rest of the request is not read, so the connection cannot carry another.
    send(ApiService::transportFailure(status, method, path), false);
}

template <class Stream> void HttpSession<Stream>::send(ApiReply reply, bool requestKeepsAlive)
{
    // The count grows only when the first two conditions hold. With keepAliveMaxRequests at 3,
    // replies 1 and 2 keep the connection and the third closes it.
    const bool again =
        requestKeepsAlive && !m_stopping && ++m_served < m_context.settings.keepAliveMaxRequests;
    // The response's span body only points at its bytes, so they move into a member that lasts
    // until the write completes.
    m_replyBody = std::move(reply.body);
    m_response = Response();
    m_response.version(m_version);
    m_response.result(unsigned(reply.status));
    m_response.set(http::field::content_type, reply.contentType.toStdString());
    if (!reply.session.isEmpty())
        m_response.set(SessionHeader, reply.session.toStdString());
    m_response.body() = {m_replyBody.constData(), std::size_t(m_replyBody.size())};
    // Depends on the version set above: HTTP/1.1 persists unless told to close, HTTP/1.0 the
    // reverse. prepare_payload() takes the length from the body, so it has to follow the body.
    m_response.keep_alive(again);
    m_response.prepare_payload();
    m_phase = Phase::Writing;
    socketLayer().expires_after(std::chrono::seconds(m_context.settings.bodyTimeoutSeconds));
    http::async_write(m_stream, m_response,
                      [self = this->shared_from_this(), again](const beast::error_code &error, std::size_t) {
                          if (error)
                              return self->close();
                          // A stop that came while the reply was written closes it too.
                          if (again && !self->m_stopping)
                              self->awaitRequest();
                          else
                              self->finish();
                      });
}

template <class Stream> void HttpSession<Stream>::finish()
{
    m_phase = Phase::Closing;
    // One deadline for the whole wind-down: drain() does not renew it, so a client that keeps
    // sending is still cut off.
    socketLayer().expires_after(kLinger);
    if constexpr (kTls<Stream>) {
        m_stream.async_shutdown(
            [self = this->shared_from_this()](const beast::error_code &) { self->close(); });
    } else {
        beast::error_code ignored;
        socketLayer().socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        drain();
    }
}

template <class Stream> void HttpSession<Stream>::drain()
{
    // The bytes are never committed, so each read reuses the same space and the buffer does not
    // grow with what is thrown away.
    m_stream.async_read_some(m_buffer.prepare(kReadChunk),
                             [self = this->shared_from_this()](const beast::error_code &error, std::size_t) {
                                 if (error)
                                     return self->close();
                                 self->drain();
                             });
}

// Closing makes a pending operation complete with an error, and its handler may come here again; a
// second close does no harm.
template <class Stream> void HttpSession<Stream>::close()
{
    m_phase = Phase::Closed;
    socketLayer().close();
}

template class HttpSession<PlainStream>;
template class HttpSession<TlsStream>;

} // namespace xumexam
