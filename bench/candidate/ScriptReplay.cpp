#include "ScriptReplay.h"

#include "ApiService.h"
#include "ChangeResolver.h"
#include "ClientVersion.h"
#include "Database.h"
#include "QueryRunner.h"
#include "ServerMethods.h"

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>
#include <QElapsedTimer>
#include <thread>
#include <vector>

namespace xumexam::bench {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// A reply of the largest paper fits many times over.
constexpr std::uint64_t kReplyLimit = 256ull << 20;

// What the candidates of one replay share, over the wire or straight on the database: the clock,
// the next candidate id and the counts.
class ReplayRun
{
public:
    ReplayRun(const StatementScript &script, std::atomic<int> &nextUserid, double seconds)
        : m_script(script), m_nextUserid(nextUserid), m_untilMs(qint64(seconds * 1000))
    {
        m_wall.start();
    }

    // The next candidate's calls, or false once the time is up.
    bool nextExam(QVector<ScriptCall> *calls)
    {
        if (m_wall.elapsed() >= m_untilMs)
            return false;
        *calls = m_script.forUser(QString::number(m_nextUserid++));
        return true;
    }
    void answered() { ++m_calls; }
    void examEnded(bool whole) { whole ? ++m_exams : ++m_failures; }
    ScriptReplay::Rate rate() const
    {
        const double elapsed = double(m_wall.nsecsElapsed()) / 1e9;
        return {double(m_calls) / elapsed, double(m_exams) / elapsed, m_failures};
    }

private:
    const StatementScript &m_script;
    std::atomic<int> &m_nextUserid;
    const qint64 m_untilMs;
    QElapsedTimer m_wall;
    std::atomic<qint64> m_calls{0}, m_exams{0};
    std::atomic<int> m_failures{0};
};

// One candidate's connection, playing exams back to back until the time is up. Its calls follow
// one another, so one handler of it runs at a time and it needs no strand.
class WireCandidate : public std::enable_shared_from_this<WireCandidate>
{
public:
    WireCandidate(asio::io_context &io, tcp::endpoint server, ReplayRun &run, const std::string &serviceKey)
        : m_socket(io), m_server(std::move(server)), m_run(run), m_serviceKey(serviceKey)
    {}

    void start()
    {
        connect([self = shared_from_this()] { self->nextExam(); });
    }

private:
    template <typename Then> void connect(Then then)
    {
        m_socket.async_connect(m_server, [self = shared_from_this(), then](const beast::error_code &error) {
            if (error) {
                // No server to talk to: this candidate's exam is lost and it stops.
                return self->m_run.examEnded(false);
            }
            beast::error_code ignored;
            self->m_socket.set_option(tcp::no_delay(true), ignored);
            then();
        });
    }

    void nextExam()
    {
        if (!m_run.nextExam(&m_calls))
            return;
        m_next = 0;
        m_whole = true;
        sendCall();
    }

    void sendCall()
    {
        if (m_next == m_calls.size()) {
            m_run.examEnded(m_whole);
            return nextExam();
        }
        const ScriptCall &call = m_calls.at(m_next);
        const QByteArray body = call.body();
        m_request = {http::verb::post, call.path(), 11};
        m_request.set(http::field::host, "127.0.0.1");
        m_request.set(http::field::content_type, "application/cbor");
        m_request.set(ServiceKeyHeader, m_serviceKey);
        m_request.keep_alive(true);
        m_request.body().assign(body.constData(), std::size_t(body.size()));
        m_request.prepare_payload();
        http::async_write(m_socket, m_request,
                          [self = shared_from_this()](const beast::error_code &error, std::size_t) {
                              if (error)
                                  return self->callFailed();
                              self->m_reply.emplace();
                              self->m_reply->body_limit(kReplyLimit);
                              http::async_read(self->m_socket, self->m_buffer, *self->m_reply,
                                               [self](const beast::error_code &error, std::size_t) {
                                                   if (error)
                                                       return self->callFailed();
                                                   const auto &reply = self->m_reply->get();
                                                   if (reply.result() == http::status::ok)
                                                       self->m_run.answered();
                                                   else
                                                       self->m_whole = false;
                                                   const bool open = reply.keep_alive();
                                                   self->m_reply.reset();
                                                   ++self->m_next;
                                                   if (open)
                                                       return self->sendCall();
                                                   self->reconnect();
                                               });
                          });
    }

    // The connection broke under a call: the call is lost, the exam goes on over a new one.
    void callFailed()
    {
        m_whole = false;
        ++m_next;
        reconnect();
    }

    void reconnect()
    {
        beast::error_code ignored;
        m_socket.close(ignored);
        m_buffer.clear();
        connect([self = shared_from_this()] { self->sendCall(); });
    }

    tcp::socket m_socket;
    tcp::endpoint m_server;
    ReplayRun &m_run;
    const std::string &m_serviceKey;
    QVector<ScriptCall> m_calls;
    int m_next = 0;
    bool m_whole = true;
    http::request<http::string_body> m_request;
    std::optional<http::response_parser<http::string_body>> m_reply;
    beast::flat_buffer m_buffer;
};

} // namespace

ScriptReplay::Rate ScriptReplay::overWire(const QStringList &servers, int candidates, double seconds)
{
    // The candidates are connections driven by a few threads, not a thread each: in production
    // they sit at other machines, and here their own cost should take as little as it can of
    // the machine the servers and the database share.
    const std::string serviceKey = m_serviceKey.toStdString();
    asio::io_context io;
    std::vector<tcp::endpoint> endpoints;
    for (const QString &server : servers) {
        const QStringList address = server.split(QLatin1Char(':'));
        endpoints.emplace_back(asio::ip::make_address(address.at(0).toStdString()),
                               static_cast<unsigned short>(address.at(1).toInt()));
    }
    ReplayRun run(m_script, m_nextUserid, seconds);
    for (int c = 0; c < candidates; ++c)
        std::make_shared<WireCandidate>(io, endpoints.at(std::size_t(c) % endpoints.size()), run, serviceKey)
            ->start();
    std::vector<std::thread> threads;
    // Fewer threads than about half the cores hold the candidates back, not the server.
    const int count = std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 8);
    for (int t = 0; t < count; ++t)
        threads.emplace_back([&io] { io.run(); });
    for (std::thread &t : threads)
        t.join();
    return run.rate();
}

ScriptReplay::Rate ScriptReplay::direct(Database &database, int threads, double seconds)
{
    QueryRunner queries(database);
    ChangeResolver resolver(database);
    ServerMethods methods(database, resolver, ServerClock(), ClientVersion);
    const auto answered = [&](const ScriptCall &call) {
        ServiceError error;
        switch (call.kind) {
        case ScriptCall::Open: {
            OpenReply reply;
            return queries.open(call.command, &reply, &error);
        }
        case ScriptCall::Execute: {
            ExecuteReply reply;
            return queries.execute(call.command, &reply, &error);
        }
        case ScriptCall::Apply: {
            ApplyReply reply;
            return resolver.apply(call.apply, &reply, &error) && reply.committed;
        }
        case ScriptCall::Call: {
            QCborValue result;
            return methods.call(call.call, &result, &error);
        }
        }
        return false;
    };
    ReplayRun run(m_script, m_nextUserid, seconds);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&] {
            QVector<ScriptCall> calls;
            while (run.nextExam(&calls)) {
                bool whole = true;
                for (const ScriptCall &call : calls) {
                    if (answered(call))
                        run.answered();
                    else
                        whole = false;
                }
                run.examEnded(whole);
            }
        });
    }
    for (std::thread &t : running)
        t.join();
    return run.rate();
}

} // namespace xumexam::bench
