/*
 * Drives a running server over raw sockets and HTTP clients to check how its front treats slow
 * senders, unusual request framing, connection caps, idle connections, a stop with work in hand, a
 * taken port and TLS. Requests are put together as bytes from timeCall, sized and chunked, so a
 * test decides exactly what goes over the wire. Each test starts the server with its own options
 * and puts it under one kind of pressure; servesAFreshClient then tells whether a new connection
 * is still answered. Senders that must run beside the test body live in futures, and get() waits
 * for their verdict.
 */
#include "RawHttpConnection.h"
#include "ServerFixture.h"
#include "TestCertificate.h"
#include "WireValue.h"

#include <future>
#include <httplib.h>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <thread>

using namespace xumexam;
using namespace xumexam::test;

namespace {

QByteArray timeCall()
{
    return wire::encode(CallRequest{"TServerMethods1.GetServerTime", {toCbor(QDateTime::currentDateTime())}});
}

QByteArray postRequest(const QByteArray &headers, const QByteArray &body)
{
    return "POST /call HTTP/1.1\r\nHost: test\r\n" + headers + "\r\n" + body;
}

QByteArray sized(const QByteArray &body)
{
    return postRequest("Content-Length: " + QByteArray::number(body.size()) + "\r\n", body);
}

QByteArray chunked(const QByteArray &body)
{
    QByteArray framed;
    // Splits the body into pieces of at most 16384 bytes, each preceded by its length in
    // hexadecimal. A body of 40000 bytes becomes chunks of 16384, 16384 and 7232 bytes, announced
    // as 4000, 4000 and 1c40.
    for (qsizetype at = 0; at < body.size(); at += 16384) {
        const QByteArray chunk = body.mid(at, 16384);
        framed += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    // The chunk of length zero ends the body; an empty body consists of this part alone.
    return framed + "0\r\n\r\n";
}

// Opens a connection, sends the opening and then one byte every 100 ms; true when the server
// cut the connection off within waitMs.
bool trickleUntilCutOff(int port, const QByteArray &opening, int waitMs)
{
    RawHttpConnection connection(port);
    // A failed opening counts as false, because the server has then not been seen to cut off a
    // sender that was under way.
    if (!connection.send(opening))
        return false;
    for (QDeadlineTimer deadline(waitMs); !deadline.hasExpired();) {
        // closedWithin doubles as the pause between two bytes. A send that fails means the
        // connection is already gone, so it counts as cut off too.
        if (!connection.send("a") || connection.closedWithin(100))
            return true;
    }
    return false;
}

// The header line has no line break, so each trickled byte lengthens the X-Slow value and the
// header block never ends.
const QByteArray kSlowHeader = "POST /call HTTP/1.1\r\nHost: test\r\nX-Slow: ";
// Here the headers are complete and 100000 body bytes are announced. At one byte per 100 ms, a
// sender allowed 12000 ms delivers about 120 of them, so the request cannot finish before its
// deadline.
const QByteArray kSlowBody = "POST /call HTTP/1.1\r\nHost: test\r\nContent-Length: 100000\r\n\r\n";

// The result of the decoding is dropped; callers compare the code and require a message, which is
// how a body that is no proper error shows up.
WireError errorOf(const QByteArray &body)
{
    WireError error;
    QString problem;
    wire::decode(body, &error, &problem);
    return error;
}

// The front is the same whatever the database, so these run on SQLite only.
class ServerHttpFrontTest : public ServerFixture
{
protected:
    // Replaces the fixture's own SetUp with nothing, so each test has to call startServer with the
    // options it needs before it touches server or client.
    void SetUp() override {}

    // A fresh connection's call answered within the bounded wait.
    bool servesAFreshClient(int waitMs = 5000)
    {
        RawHttpConnection fresh(server->port());
        return fresh.send(sized(timeCall())) && fresh.readAnswer(waitMs).status == 200;
    }
};

TEST_P(ServerHttpFrontTest, SlowSendersAreCutOffWhileOtherClientsAreServed)
{
    // Two workers face eight slow connections, six stuck in the header and two in the body. If a
    // slow sender occupied a worker, the fresh calls below would not be answered within their 2
    // seconds.
    startServer({"--workers", "2", "--header-timeout", "3", "--body-timeout", "3"});
    std::vector<std::future<bool>> slow;
    for (int i = 0; i < 6; ++i)
        slow.push_back(
            std::async(std::launch::async, trickleUntilCutOff, server->port(), kSlowHeader, 12000));
    for (int i = 0; i < 2; ++i)
        slow.push_back(std::async(std::launch::async, trickleUntilCutOff, server->port(), kSlowBody, 12000));
    // Gives the slow connections time to open, so that the fresh calls compete with them.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(servesAFreshClient(2000)) << "call " << i;
    // get() blocks until that sender has finished. The server's 3 second timeouts leave ample room
    // within the 12 seconds a sender waits.
    for (auto &cutOff : slow)
        EXPECT_TRUE(cutOff.get()) << "a slow sender was never cut off";
    EXPECT_TRUE(servesAFreshClient());
}

TEST_P(ServerHttpFrontTest, BodiesTheServerDoesNotTakeAreRefusedWithAReason)
{
    startServer({"--max-request-bytes", "65536"});
    const QByteArray call = timeCall();
    // The 70000 blanks alone push the encoded request past the limit of 65536 bytes. Sent in
    // chunks of 16384, the first four add up to exactly 65536 and the fifth goes over, so the
    // limit has to apply to the sum and not to a single chunk.
    const QByteArray padded = wire::encode(
        CommandRequest{"ExamDeptProvider", QString(70000, QLatin1Char(' ')) + "Select * from ExamDept", {}});
    struct Case
    {
        const char *what;
        QByteArray request;
        int status;
        const char *code;
    };
    // The first row is the control: plain chunked framing is accepted, so the refusals in the
    // other chunked rows come from the size or the coding. Its code stays unused, since an error
    // body is decoded for refusals alone.
    const Case cases[] = {
        {"chunked", postRequest("Transfer-Encoding: chunked\r\n", chunked(call)), 200, ""},
        {"chunked over the limit", postRequest("Transfer-Encoding: chunked\r\n", chunked(padded)), 413,
         "too-large"},
        {"gzip content coding",
         postRequest("Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(call.size()) + "\r\n",
                     call),
         415, "unsupported-encoding"},
        {"gzip transfer coding", postRequest("Transfer-Encoding: gzip, chunked\r\n", chunked(call)), 415,
         "unsupported-encoding"},
        {"not a POST", "GET /call HTTP/1.1\r\nHost: test\r\n\r\n", 404, "not-found"},
    };
    for (const Case &c : cases) {
        RawHttpConnection connection(server->port());
        ASSERT_TRUE(connection.send(c.request)) << c.what;
        const RawHttpConnection::Answer answer = connection.readAnswer();
        EXPECT_EQ(answer.status, c.status) << c.what;
        if (c.status != 200) {
            const WireError error = errorOf(answer.body);
            EXPECT_EQ(error.code, QString::fromLatin1(c.code)) << c.what;
            EXPECT_FALSE(error.message.isEmpty()) << c.what;
        }
        // A refusal must not harm the server for others, so a new connection is tried after each
        // case, the accepted one included.
        EXPECT_TRUE(servesAFreshClient()) << c.what;
    }
}

TEST_P(ServerHttpFrontTest, TheHealthCheckAnswersAMonitorWithoutASession)
{
    startServer({});
    // Both targets go over this one connection, so the first answer must leave it open, and the
    // query string in the second must not change the result.
    RawHttpConnection connection(server->port());
    for (const char *target : {"/health", "/health?from=balancer"}) {
        ASSERT_TRUE(connection.send(QByteArray("GET ") + target + " HTTP/1.1\r\nHost: test\r\n\r\n"))
            << target;
        const RawHttpConnection::Answer answer = connection.readAnswer();
        EXPECT_EQ(answer.status, 200) << target;
        EXPECT_EQ(answer.body, QByteArray("ok\n")) << target;
    }
    EXPECT_TRUE(servesAFreshClient());
}

TEST_P(ServerHttpFrontTest, ConnectionsOverACapAreRefusedUntilOneCloses)
{
    struct Case
    {
        const char *option;
        int status;
        const char *code;
    };
    for (const Case &c : {Case{"--max-connections-per-address", 429, "too-many-connections"},
                          Case{"--max-connections", 503, "busy"}}) {
        startServer({c.option, "3"});
        // The three held connections send nothing. They fill the cap of 3 all the same, so the
        // fourth is refused for the number of connections and not of requests.
        std::vector<std::unique_ptr<RawHttpConnection>> held;
        for (int i = 0; i < 3; ++i)
            held.push_back(std::make_unique<RawHttpConnection>(server->port()));

        RawHttpConnection extra(server->port());
        ASSERT_TRUE(extra.send(sized(timeCall()))) << c.option;
        const RawHttpConnection::Answer answer = extra.readAnswer();
        EXPECT_EQ(answer.status, c.status) << c.option;
        const WireError error = errorOf(answer.body);
        EXPECT_EQ(error.code, QString::fromLatin1(c.code)) << c.option;
        EXPECT_FALSE(error.message.isEmpty()) << c.option;

        held.pop_back();
        bool served = false;
        // The server may notice the closed connection a little later, so a refused attempt is
        // repeated until one is served or 5 seconds have passed.
        for (QDeadlineTimer deadline(5000); !served && !deadline.hasExpired();)
            served = servesAFreshClient();
        EXPECT_TRUE(served) << c.option << ": a closed connection's place was not freed";
    }
}

TEST_P(ServerHttpFrontTest, IdleKeptAliveConnectionsHoldNoWorker)
{
    // All 300 clients come from the same machine, so the cap per address is raised to keep it out
    // of the way; the 4 workers are what the idle connections could use up.
    startServer({"--workers", "4", "--max-connections-per-address", "1000"});
    std::vector<std::unique_ptr<WireTestClient>> idle;
    for (int i = 0; i < 300; ++i) {
        idle.push_back(std::make_unique<WireTestClient>(server->port()));
        ASSERT_TRUE(idle.back()
                        ->call(QStringLiteral("TServerMethods1.GetServerTime"),
                               {toCbor(QDateTime::currentDateTime())})
                        .ok())
            << "workstation " << i;
    }
    EXPECT_TRUE(servesAFreshClient());
    // The oldest client calls again, which shows that the crowd of later connections did not cost
    // it its service.
    EXPECT_TRUE(
        idle.front()
            ->call(QStringLiteral("TServerMethods1.GetServerTime"), {toCbor(QDateTime::currentDateTime())})
            .ok());
}

TEST_P(ServerHttpFrontTest, AConnectionTheServerClosedWhileIdleIsReopenedByTheClient)
{
    startServer({"--keep-alive", "1"});
    const auto call = [this] {
        return client->call(QStringLiteral("TServerMethods1.GetServerTime"),
                            {toCbor(QDateTime::currentDateTime())});
    };
    ASSERT_TRUE(call().ok());
    // The wait of 1.5 seconds outlasts the keep-alive time of 1 second, so the second call by the
    // same client starts from a connection the server has dropped.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto again = call();
    EXPECT_TRUE(again.ok()) << again.status << " " << again.error.message.toStdString();
}

TEST_P(ServerHttpFrontTest, StopAnswersTheRequestInFlightAndEndsPromptlyWhateverTheOthersDo)
{
    startServer({});
    ASSERT_TRUE(
        client->call(QStringLiteral("TServerMethods1.GetServerTime"), {toCbor(QDateTime::currentDateTime())})
            .ok());
    // The test holds the database's write lock, so the apply below stays with a worker until
    // after the stop has begun.
    const QString lockName = QStringLiteral("test-write-lock");
    {
        // The block limits the life of this handle: Qt wants no handle left when removeDatabase is
        // called below. The connection itself stays open under its name, and so does the
        // transaction that holds the lock.
        QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockName);
        lock.setDatabaseName(server->databaseLocation().mid(int(qstrlen("sqlite:"))));
        ASSERT_TRUE(lock.open());
        ASSERT_TRUE(QSqlQuery(lock).exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    auto inFlight = std::async(std::launch::async, [port = server->port()] {
        WireTestClient writer(port);
        return writer.apply(QStringLiteral("DSPExamBackupChoice"),
                            {WireTestClient::insert({{"Examid", 1},
                                                     {"Userid", "s1"},
                                                     {"Id", 1},
                                                     {"Sequ", 1},
                                                     {"Ans", "A"},
                                                     {"Examtime", QDateTime::currentDateTime()}})});
    });
    auto slowHeader = std::async(std::launch::async, trickleUntilCutOff, server->port(), kSlowHeader, 15000);
    auto slowBody = std::async(std::launch::async, trickleUntilCutOff, server->port(), kSlowBody, 15000);
    // Leaves time for the apply to reach the server and for both slow senders to be under way
    // before the stop begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    QElapsedTimer stopping;
    stopping.start();
    // The stop runs on its own thread because it may have to wait for the apply, and the apply
    // waits for a lock that this thread releases.
    auto stopped = std::async(std::launch::async, [this] { return server->stop(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Closing the connection rolls back its open transaction and frees the write lock, so the
    // apply can commit while the stop is in progress.
    QSqlDatabase::database(lockName).close();
    QSqlDatabase::removeDatabase(lockName);

    EXPECT_EQ(stopped.get(), 0) << server->output().toStdString();
    // The slow senders would keep going for 15 seconds, so an end within 10 means that the stop
    // did not wait for them to give up.
    EXPECT_LT(stopping.elapsed(), 10000) << "the stop did not end within 10 s";
    const auto answer = inFlight.get();
    EXPECT_TRUE(answer.ok() && answer.reply.committed)
        << answer.status << " " << answer.error.message.toStdString();
    EXPECT_TRUE(slowHeader.get());
    EXPECT_TRUE(slowBody.get());
}

TEST_P(ServerHttpFrontTest, ASecondServerCannotTakeThePort)
{
    startServer({});
    QString output;
    // Runs a second server process on the port in use; it has to exit with 1 and name the address,
    // while the first server goes on serving.
    EXPECT_EQ(
        server->runCommand({"--listen", "127.0.0.1", "--port", QString::number(server->port())}, &output), 1);
    EXPECT_TRUE(output.contains(
        QStringLiteral("cannot listen on 127.0.0.1:%1: address already in use").arg(server->port())))
        << output.toStdString();
    EXPECT_TRUE(servesAFreshClient());
}

TEST_P(ServerHttpFrontTest, TlsServesKeptAliveCalls)
{
    QTemporaryDir dir;
    const QString certificate = dir.filePath(QStringLiteral("server.crt"));
    const QString key = dir.filePath(QStringLiteral("server.key"));
    QString error;
    ASSERT_TRUE(makeTestCertificate(certificate, key, &error)) << error.toStdString();
    startServer({"--tls-cert", certificate, "--tls-key", key});

    httplib::SSLClient tls("127.0.0.1", server->port());
    // The server's own certificate acts as the authority to verify against, so the handshake
    // depends on the server presenting the one given on its command line.
    tls.set_ca_cert_path(certificate.toStdString().c_str());
    tls.enable_server_certificate_verification(true);
    tls.set_keep_alive(true);
    tls.set_read_timeout(10, 0);
    const QByteArray body = timeCall();
    // Two posts through one client with keep-alive on: the second uses the TLS connection left
    // open by the first.
    for (int i = 0; i < 2; ++i) {
        const auto result = tls.Post("/call", body.constData(), size_t(body.size()), "application/cbor");
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200);
        QCborValue time;
        QString problem;
        EXPECT_TRUE(wire::decodeCallResult(QByteArray::fromStdString(result->body), &time, &problem))
            << problem.toStdString();
    }
    EXPECT_FALSE(servesAFreshClient(2000)) << "plain HTTP was answered on the TLS port";
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ServerHttpFrontTest, ::testing::Values(Backend::Sqlite), backendName);

} // namespace
