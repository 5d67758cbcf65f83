#include "HttpFront.h"

#include "ConnectionTable.h"
#include "HttpSession.h"
#include "ServerSettings.h"
#include "WorkerPool.h"

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <condition_variable>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace xumexam {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::ip::tcp;

namespace {
// How long a stop waits for replies in flight before it drops what is left.
constexpr std::chrono::seconds kStopGrace{3};
// Accepting fails when the process runs out of descriptors; it tries again after a pause.
constexpr std::chrono::milliseconds kAcceptRetry{100};

int ioThreadCount()
{
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

// Every connection is a descriptor, and a session's soft limit (often 1024) is far below the
// connections the front takes; without this a busy room meets failed accepts, not `busy`. Each
// worker also holds its database connections, and the process a few files of its own.
void raiseOpenFileLimit(const ServerSettings &settings)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    const rlim_t needed = rlim_t(settings.maxConnections) + rlim_t(settings.workers) * 2 + 64;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed)
        qWarning("xumexam-server: the open-files limit %llu is below the %llu that maxConnections needs; "
                 "raise it (ulimit -Hn, LimitNOFILE=) or lower maxConnections",
                 static_cast<unsigned long long>(limit.rlim_cur), static_cast<unsigned long long>(needed));
}
} // namespace

struct HttpFront::Private
{
    Private(ApiService &api, const ServerSettings &settings)
        : settings(settings), table(settings.maxConnectionsPerAddress, settings.maxConnections),
          io(ioThreadCount()), acceptor(asio::make_strand(io)),
          acceptRetry(acceptor.get_executor()), context{api, settings, workers, table}
    {}

    bool loadTls(QString *error);
    bool listen(QString *error);
    void accept();
    void onAccept(const beast::error_code &error, tcp::socket socket);
    void admit(tcp::socket socket);
    template <class Stream> void startSession(Stream stream, const asio::ip::address &address);

    // Declared before the I/O context: sessions still queued there when it goes use them.
    const ServerSettings &settings;
    ConnectionTable table;
    WorkerPool workers;
    std::optional<asio::ssl::context> tls;
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::steady_timer acceptRetry;
    HttpSessionContext context;
    std::mutex stopLock;
    std::condition_variable stopRequested;
    bool stopping = false;
};

bool HttpFront::Private::loadTls(QString *error)
{
    tls.emplace(asio::ssl::context::tls_server);
    tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                     asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                     asio::ssl::context::no_tlsv1_1);
    beast::error_code failure;
    tls->use_certificate_chain_file(settings.tlsCertificate.toStdString(), failure);
    if (!failure)
        tls->use_private_key_file(settings.tlsKey.toStdString(), asio::ssl::context::pem, failure);
    if (failure) {
        *error = QStringLiteral("the TLS certificate or key cannot be loaded");
        return false;
    }
    return true;
}

namespace {

// Why a port cannot be taken, in the words an operator looks for.
QString listenFailure(const beast::error_code &failure, int port)
{
    if (failure == asio::error::address_in_use)
        return QStringLiteral("address already in use (another program listens on port %1)").arg(port);
    if (failure == asio::error::access_denied)
        return QStringLiteral("permission denied (a port below 1024 needs root or CAP_NET_BIND_SERVICE)");
    if (failure == boost::system::errc::address_not_available)
        return QStringLiteral("no network interface of this machine has that address");
    if (!failure)
        return QStringLiteral("the address cannot be resolved");
    return QString::fromStdString(failure.message());
}

} // namespace

bool HttpFront::Private::listen(QString *error)
{
    beast::error_code failure;
    tcp::resolver resolver(io);
    const auto endpoints =
        resolver.resolve(settings.listenAddress.toStdString(), std::to_string(settings.port),
                         tcp::resolver::passive | tcp::resolver::numeric_service, failure);
    if (!failure && !endpoints.empty()) {
        const tcp::endpoint endpoint = *endpoints.begin();
        // SO_REUSEADDR only, never SO_REUSEPORT: a second server must not share the port. A
        // room connecting at once needs the long backlog.
        acceptor.open(endpoint.protocol(), failure);
        if (!failure)
            acceptor.set_option(tcp::acceptor::reuse_address(true), failure);
        if (!failure)
            acceptor.bind(endpoint, failure);
        if (!failure)
            acceptor.listen(asio::socket_base::max_listen_connections, failure);
        if (!failure)
            acceptor.non_blocking(true, failure);
    }
    if (failure || endpoints.empty()) {
        *error = QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(settings.listenAddress)
                     .arg(settings.port)
                     .arg(listenFailure(failure, settings.port));
        return false;
    }
    return true;
}

void HttpFront::Private::accept()
{
    acceptor.async_accept(asio::make_strand(io), [this](const beast::error_code &error, tcp::socket socket) {
        onAccept(error, std::move(socket));
    });
}

void HttpFront::Private::onAccept(const beast::error_code &error, tcp::socket socket)
{
    if (!acceptor.is_open())
        return;
    if (error) {
        acceptRetry.expires_after(kAcceptRetry);
        acceptRetry.async_wait([this](const beast::error_code &cancelled) {
            if (!cancelled)
                accept();
        });
        return;
    }
    admit(std::move(socket));
    // Takes the rest of the backlog now: a room connecting at once would otherwise be accepted
    // one turn of the busy I/O threads at a time.
    for (;;) {
        tcp::socket next(asio::make_strand(io));
        beast::error_code none;
        acceptor.accept(next, none);
        if (none)
            break;
        admit(std::move(next));
    }
    accept();
}

void HttpFront::Private::admit(tcp::socket socket)
{
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    const asio::ip::address address = socket.remote_endpoint(ignored).address();
    if (tls)
        startSession(TlsStream(std::move(socket), *tls), address);
    else
        startSession(PlainStream(std::move(socket)), address);
}

template <class Stream> void HttpFront::Private::startSession(Stream stream, const asio::ip::address &address)
{
    auto session = std::make_shared<HttpSession<Stream>>(std::move(stream), context, address);
    switch (table.enter(session)) {
    case ConnectionTable::Admission::Admitted:
        session->start(0);
        break;
    case ConnectionTable::Admission::AddressFull:
        session->start(429);
        break;
    case ConnectionTable::Admission::Full:
        session->start(503);
        break;
    case ConnectionTable::Admission::Closed:
        break; // the server stops; the socket closes with the session
    }
}

HttpFront::HttpFront(ApiService &api, const ServerSettings &settings)
    : d(std::make_unique<Private>(api, settings))
{}

HttpFront::~HttpFront() = default;

bool HttpFront::bind(QString *error)
{
    raiseOpenFileLimit(d->settings);
    return (d->settings.tlsCertificate.isEmpty() || d->loadTls(error)) && d->listen(error);
}

int HttpFront::port() const
{
    beast::error_code ignored;
    return d->acceptor.local_endpoint(ignored).port();
}

void HttpFront::run(const std::function<void()> &workerStart)
{
    d->workers.start(d->settings.workers, workerStart);
    // Keeps the I/O threads up while every connection waits for the workers and nothing else
    // is pending, as during a stop once the acceptor is closed.
    const auto working = asio::make_work_guard(d->io);
    d->accept();
    std::vector<std::thread> ioThreads;
    for (int i = ioThreadCount(); i > 0; --i)
        ioThreads.emplace_back([this] { d->io.run(); });
    {
        std::unique_lock<std::mutex> guard(d->stopLock);
        d->stopRequested.wait(guard, [this] { return d->stopping; });
    }
    asio::post(d->acceptor.get_executor(), [this] {
        beast::error_code ignored;
        d->acceptor.close(ignored);
        d->acceptRetry.cancel();
    });
    d->table.closeAll();
    d->table.waitUntilEmpty(kStopGrace);
    d->io.stop();
    for (std::thread &thread : ioThreads)
        thread.join();
    // The requests running finish. Those still queued are dropped uncommitted: their
    // connections are gone, and running them would commit what no client hears of.
    d->workers.finish();
}

void HttpFront::stop()
{
    {
        const std::lock_guard<std::mutex> guard(d->stopLock);
        d->stopping = true;
    }
    d->stopRequested.notify_all();
}

} // namespace xumexam
