/*
 * Feeds the server broken, oversized and hostile-looking requests, and stops it under load, to
 * check that it answers with a proper error, stays up and keeps what it has acknowledged. The
 * first two tests send one bad request after another and confirm each time, or at the end, that a
 * normal query still works. The last one runs several writers in threads, stops the server in the
 * middle, starts it again and compares the stored rows with the count the writers kept.
 */
#include "RawHttpConnection.h"
#include "ServerFixture.h"

#include <atomic>
#include <QDateTime>
#include <thread>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class ServerRobustnessTest : public ServerFixture
{
protected:
    // The limit is set low, to 64 KiB, so that the oversized case below needs a body of only some
    // 70,000 bytes.
    void SetUp() override { startServer({"--max-request-bytes", "65536"}); }

    // A plain query with a parameter serves as the sign of life, as it takes the full path of
    // decoding, translating and reading. The table may be empty: only success counts, not the
    // rows.
    bool stillServing()
    {
        return client
            ->open(QStringLiteral("ExamDeptProvider"),
                   QStringLiteral("Select * from ExamDept where id <> :Q1"), {{"Q1", 0}})
            .ok();
    }
};

TEST_P(ServerRobustnessTest, BadInputIsAnsweredAndTheServerKeepsServing)
{
    // A valid request, used cut in half as the truncated case and whole against an unknown path,
    // so in each case only one thing is wrong.
    const QByteArray good = wire::encode(CommandRequest{"ExamDeptProvider", "Select * from ExamDept", {}});
    struct Case
    {
        const char *what;
        const char *path;
        QByteArray body;
        int status;
        const char *code;
    };
    // The codes separate the layers: "malformed" for bodies that cannot be decoded, "refused" for
    // statement text, "bad-parameter" for values that are missing or do not fit the column, and
    // 404 for names nobody serves. The same odd character gives "refused" inside the statement and
    // "bad-parameter" as a value. The value 1 << 40 is a valid 64-bit number but exceeds a 32-bit
    // integer column.
    const Case cases[] = {
        {"not CBOR", "/open", QByteArray("hello"), 400, "malformed"},
        {"truncated", "/open", good.left(good.size() / 2), 400, "malformed"},
        {"not a map", "/open", QCborValue(42).toCbor(), 400, "malformed"},
        {"unknown provider", "/open",
         wire::encode(CommandRequest{"NoSuchProvider", "Select * from ExamDept", {}}), 404,
         "unknown-provider"},
        {"unknown method", "/call", wire::encode(CallRequest{"TServerMethods1.EchoString", {}}), 404,
         "unknown-method"},
        {"missing parameter", "/open",
         wire::encode(CommandRequest{"ExamDeptProvider", "Select * from ExamDept where id <> :Q1", {}}), 400,
         "bad-parameter"},
        {"parameter of the wrong kind", "/open",
         wire::encode(
             CommandRequest{"ExamDeptProvider", "Select * from ExamDept where id <> :Q1", {{"Q1", "abc"}}}),
         400, "bad-parameter"},
        // Look-alike digits and NUL characters, which the backends would each take their own way.
        {"full-width digits in the statement", "/open",
         wire::encode(CommandRequest{
             "ExamDeptProvider", QString::fromUtf8("Select * from ExamDept where id <> １２"), {}}),
         400, "refused"},
        {"a full-width table name", "/open",
         wire::encode(
             CommandRequest{"ExamDeptProvider", QString::fromUtf8("Select * from ＥｘａｍＤｅｐｔ"), {}}),
         400, "refused"},
        // A long s upper-cases to S and folds to s in Unicode; in no SQL of ours is it a letter of a name.
        {"a long s in a keyword", "/open",
         wire::encode(CommandRequest{"ExamDeptProvider", QString::fromUtf8("ſelect * from ExamDept"), {}}),
         400, "refused"},
        {"a long s in a column name", "/open",
         wire::encode(CommandRequest{
             "ExamUserProvider", QString::fromUtf8("Select * from ExamUser where uſerid = 'a'"), {}}),
         400, "refused"},
        {"a NUL in the statement", "/open",
         wire::encode(
             CommandRequest{"ExamDeptProvider",
                            QStringLiteral("Select * from ExamDept where dept <> 'a") + QChar(0) + "b'",
                            {}}),
         400, "refused"},
        {"a parameter of full-width digits", "/open",
         wire::encode(CommandRequest{"ExamDeptProvider",
                                     "Select * from ExamDept where id <> :Q1",
                                     {{"Q1", QString::fromUtf8("１２")}}}),
         400, "bad-parameter"},
        {"a parameter holding a NUL", "/open",
         wire::encode(CommandRequest{"ExamDeptProvider",
                                     "Select * from ExamDept where dept <> :Q1",
                                     {{"Q1", QStringLiteral("a") + QChar(0) + "b"}}}),
         400, "bad-parameter"},
        {"a parameter beyond an integer", "/open",
         wire::encode(CommandRequest{
             "ExamDeptProvider", "Select * from ExamDept where id <> :Q1", {{"Q1", qint64(1) << 40}}}),
         400, "bad-parameter"},
        {"over the size limit", "/open",
         wire::encode(CommandRequest{
             "ExamDeptProvider", QString(70000, QLatin1Char(' ')) + "Select * from ExamDept", {}}),
         413, "too-large"},
        {"no such call", "/drop", good, 404, "not-found"},
    };
    for (const Case &c : cases) {
        QByteArray reply;
        // The body is posted as raw bytes, because the typed calls of the client could not produce
        // the broken ones.
        EXPECT_EQ(client->post(c.path, c.body, &reply), c.status) << c.what;
        WireError error;
        QString problem;
        // Even a failure must carry a body that decodes as a WireError; without it the checks on
        // code and message would have nothing to look at.
        ASSERT_TRUE(wire::decode(reply, &error, &problem)) << c.what << ": " << problem.toStdString();
        EXPECT_EQ(error.code, QString::fromLatin1(c.code)) << c.what;
        EXPECT_FALSE(error.message.isEmpty()) << c.what;
        // A fresh connection each time: the server may close one after an oversized body.
        client = std::make_unique<WireTestClient>(server->port());
        // Checked after each case and not once at the end, so that a failure names the input that
        // caused it.
        EXPECT_TRUE(stillServing()) << c.what;
    }
}

TEST_P(ServerRobustnessTest, UnreadableHttpIsAnsweredAsMalformed)
{
    // The first request uses a method that HTTP servers do not know, the second a request line of
    // more than 9000 characters. Neither gets as far as a CBOR body.
    for (const QByteArray &request : {QByteArray("BREW /open HTTP/1.1\r\n\r\n"),
                                      "POST /" + QByteArray(9000, 'a') + " HTTP/1.1\r\n\r\n"}) {
        // Each request gets its own connection, since the server may not be able to tell where the
        // next one would begin after unreadable input.
        RawHttpConnection connection(server->port());
        ASSERT_TRUE(connection.send(request));
        const RawHttpConnection::Answer answer = connection.readAnswer();
        EXPECT_EQ(answer.status, 400) << request.left(20).constData();
        WireError error;
        QString problem;
        ASSERT_TRUE(wire::decode(answer.body, &error, &problem)) << problem.toStdString();
        // The error has the same CBOR form as for a bad body, so a client needs just one way to
        // read failures.
        EXPECT_EQ(error.code, QStringLiteral("malformed"));
    }
    EXPECT_TRUE(stillServing());
}

TEST_P(ServerRobustnessTest, StopDuringLoadLosesNoCommittedRow)
{
    // Both are shared between the writer threads and the test thread without a lock, hence atomic.
    std::atomic<int> acknowledged{0};
    std::atomic<bool> go{true};
    std::vector<std::thread> writers;
    for (int w = 0; w < 6; ++w) {
        writers.emplace_back([&, w] {
            // Each thread has its own client and connection, so the requests overlap at the server
            // and no client object is shared.
            WireTestClient writer(server->port());
            for (int i = 0; i < 2000 && go; ++i) {
                const QVariantMap backup{{"Examid", 1}, {"Userid", QStringLiteral("s%1").arg(w)},
                                         {"Id", i},     {"Sequ", i},
                                         {"Ans", "A"},  {"Examtime", QDateTime::currentDateTime()}};
                const auto answer =
                    writer.apply(QStringLiteral("DSPExamBackupChoice"), {WireTestClient::insert(backup)});
                // A failed or uncommitted answer ends the writer. This is expected once the server
                // begins to stop, so it is not reported as an error.
                if (!answer.ok() || !answer.reply.committed)
                    break;
                // Counted only after the server has confirmed the commit; from here on the row has
                // to survive.
                ++acknowledged;
            }
        });
    }
    // Waits until the load is really running. The writers could send 6 × 2000 = 12,000 rows, so at
    // 200 there is plenty of work left for the stop to interrupt.
    while (acknowledged < 200)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The stop comes while go is still true, so requests are in flight. It must nevertheless end
    // with exit code 0.
    EXPECT_EQ(server->stop(), 0) << server->output().toStdString();
    go = false;
    // All writers must be finished before the count is read, and before the locals they hold by
    // reference go away.
    for (auto &t : writers)
        t.join();

    QString error;
    ASSERT_TRUE(server->start({}, &error)) << error.toStdString();
    // The old client was connected to the stopped server, and the port is asked for again after
    // the restart.
    client = std::make_unique<WireTestClient>(server->port());
    const auto stored =
        client->open(QStringLiteral("DSPExamBackupChoice"), QStringLiteral("Select * from ExamBackupChoice"));
    ASSERT_TRUE(stored.ok()) << stored.error.message.toStdString();
    // More rows than acknowledged are fine: a commit may succeed just before its answer is lost in
    // the shutdown. Fewer would mean that a confirmed row is gone.
    EXPECT_GE(stored.reply.rows.size(), acknowledged.load());
}

XUMEXAM_ON_BOTH_BACKENDS(ServerRobustnessTest);

} // namespace
