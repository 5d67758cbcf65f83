/*
 * Checks batched opens, sessions shared by two servers on one database, and the exam rows a server
 * keeps in memory. The fixture inserts two students, a department, two items of exam 7 and picture
 * 41, which the tests read through a logged-in workstation or the fixture's own client. Two tests
 * start a second server beside the first, to see that a logout or a write through one takes effect
 * on the other. The last test needs no server and asks ExamRowCache::holds directly which
 * statements may be kept.
 */
#include "Catalogue.h"
#include "ExamRowCache.h"
#include "ServerFixture.h"
#include "TestRows.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

const QString kLogin = QStringLiteral("Select * from ExamUser Where Userid = :Q1 and UserPwd = :Q2");
const QString kChoices =
    QStringLiteral("Select * from ExamBackupChoice where (Examid = :Q1) and (Userid = :Q2)");
const QString kDepartments = QStringLiteral("Select * from ExamDept where id <> :Q1");
// Sorting by OrderbyB fixes the order of the two items, so ids.first() is the row with OrderbyB 1
// and the texts can be compared as a list.
const QString kItems = QStringLiteral("Select * from Examitem where (examid = :Q1) order by OrderbyB");

// The exam rows every candidate reads, and the batched opens of a session's start.
class ServerExamRowsTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the rows below are inserted through the server it
        // starts.
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The second student never logs in; the id only serves to name rows that the first one may
        // not read.
        insertRows("ExamUserProvider",
                   {row({{"userid", "4100001"}, {"usertype", "1"}, {"userpwd", "alphapass"}}),
                    row({{"userid", "4100002"}, {"usertype", "1"}, {"userpwd", "bravopass"}})});
        insertRows("ExamDeptProvider", {row({{"dept", "醫學系"}})});
        insertRows("ExamitemProvider", {row({{"examid", 7}, {"question", "第一題"}, {"OrderbyB", 1}}),
                                        row({{"examid", 7}, {"question", "第二題"}, {"OrderbyB", 2}})});
        insertRows("ExamImageProvider", {row({{"id", 41}, {"examid", 7}, {"image", QByteArray("BM-one")}})});
    }

    // The ASSERT macros need a function that returns void, so a failed login is only reported with
    // EXPECT. The client is returned regardless, and the test then goes on without a session.
    std::unique_ptr<WireTestClient> student()
    {
        auto station = std::make_unique<WireTestClient>(server->port(), WireTestClient::Workstation);
        const auto login =
            station->open("ExamUserProvider", kLogin, {{"Q1", "4100001"}, {"Q2", "alphapass"}});
        EXPECT_TRUE(login.ok() && login.reply.rows.size() == 1);
        return station;
    }

    // The exam is fixed at 7 and only the student varies. No such rows are inserted, so the tests
    // judge these opens by status and message, not by content.
    static CommandRequest choicesOf(const char *userid)
    {
        return {QStringLiteral("DSPExamBackupChoice"), kChoices, {{"Q1", 7}, {"Q2", userid}}};
    }
};

TEST_P(ServerExamRowsTest, BatchedOpensPassTheGateOneByOne)
{
    auto station = student();
    const CommandRequest departments{QStringLiteral("ExamDeptProvider"), kDepartments, {{"Q1", 0}}};
    const auto batch = station->openBatch({choicesOf("4100001"), departments});
    ASSERT_TRUE(batch.ok()) << batch.error.message.toStdString();
    ASSERT_EQ(batch.reply.size(), 2);
    // Replies come in the order of the requests, so reply[1] belongs to the departments and has to
    // equal what the same statement returns by itself.
    const auto single = station->open(departments.provider, departments.command, departments.params);
    EXPECT_EQ(batch.reply[1].rows, single.reply.rows);
    EXPECT_EQ(batch.reply[1].fields.size(), single.reply.fields.size());

    // One statement naming another student's rows refuses the whole batch, as it would alone.
    const auto alone = station->open("DSPExamBackupChoice", kChoices, choicesOf("4100002").params);
    // The statement that is refused stands second, so checking only the first one of a batch would
    // not pass this test.
    const auto mixed = station->openBatch({choicesOf("4100001"), choicesOf("4100002")});
    EXPECT_EQ(alone.status, 403);
    EXPECT_EQ(mixed.status, 403);
    EXPECT_EQ(mixed.error.message, alone.error.message);
    // Before a login only the login form's statements run, batched or not.
    WireTestClient stranger(server->port(), WireTestClient::Workstation);
    EXPECT_EQ(stranger.openBatch({departments, choicesOf("4100001")}).status, 403);
    // The same statement ran in the batch of two above, so what is refused here is the number, 33.
    // The answer is the code malformed, not a refusal of the statement.
    EXPECT_EQ(station->openBatch(QVector<CommandRequest>(33, departments)).error.code,
              QStringLiteral("malformed"));
}

// A login batched with nothing else opens its session: on PostgreSQL its write cannot go through
// the batch's read transaction. A session ended through one server is ended on the other.
TEST_P(ServerExamRowsTest, ABatchedLoginOpensASessionThatEndsOnEveryServer)
{
    WireTestClient station(server->port(), WireTestClient::Workstation);
    const CommandRequest login{
        QStringLiteral("ExamUserProvider"), kLogin, {{"Q1", "4100001"}, {"Q2", "alphapass"}}};
    const auto loggedIn = station.openBatch({login});
    ASSERT_TRUE(loggedIn.ok()) << loggedIn.error.message.toStdString();
    ASSERT_EQ(loggedIn.reply.size(), 1);
    EXPECT_EQ(loggedIn.reply[0].rows.size(), 1);
    // This statement is refused before a login, so its success shows that the batched login opened
    // a session for the client.
    ASSERT_TRUE(station.openBatch({choicesOf("4100001")}).ok());

    std::unique_ptr<TestServer> second = TestServer::besides(*server);
    QString error;
    ASSERT_TRUE(second->start({}, &error)) << error.toStdString();
    WireTestClient moved(second->port(), WireTestClient::Workstation);
    // The second client never logs in. It takes over the first one's token, so both clients use
    // one session, each through a different server.
    moved.setSessionToken(station.sessionToken());
    ASSERT_TRUE(moved.openBatch({choicesOf("4100001")}).ok());
    ASSERT_TRUE(moved.call("TServerMethods1.EndSession", {}).ok());
    // Goes to the first server, which was not told of the logout directly and has already accepted
    // this token.
    const auto after = station.openBatch({choicesOf("4100001")});
    EXPECT_EQ(after.status, 403);
    // The text matters as well as the status: 403 is also the answer for another student's rows,
    // while this message shows that the session is gone.
    EXPECT_TRUE(after.error.message.contains(QLatin1String("before a login")))
        << after.error.message.toStdString();
}

// A second server in front of the same database changes an item and a picture: the first one,
// which had both kept, serves the new rows at once.
TEST_P(ServerExamRowsTest, KeptRowsFollowAWriteThroughAnotherServer)
{
    // This open and the picture call after it make the first server read both before the change.
    // Without them the reads at the end would be its first and could not show a stale copy.
    const auto before = client->open("ExamitemProvider", kItems, {{"Q1", 7}});
    ASSERT_TRUE(before.ok()) << before.error.message.toStdString();
    const auto picture = client->call("TServerMethods1.GetExamimageid", {41});
    ASSERT_EQ(picture.reply.toByteArray(), QByteArray("BM-one"));
    const QVariantList ids = serverColumn("ExamitemProvider", kItems, "id", {{"Q1", 7}});
    ASSERT_EQ(ids.size(), 2);

    std::unique_ptr<TestServer> second = TestServer::besides(*server);
    QString error;
    ASSERT_TRUE(second->start({}, &error)) << error.toStdString();
    WireTestClient other(second->port());
    for (const auto &[provider, change] :
         {std::pair{"ExamitemProvider",
                    WireTestClient::modify({{"id", ids.first()}}, {{"question", "改過的題目"}})},
          std::pair{"ExamImageProvider",
                    WireTestClient::modify({{"id", 41}}, {{"image", QByteArray("BM-two")}})}}) {
        // Each change goes out as a packet of its own. The check is fatal, because the comparisons
        // below mean nothing unless both changes were committed.
        const auto changed = other.apply(QString::fromLatin1(provider), {change});
        ASSERT_TRUE(changed.ok() && changed.reply.committed) << provider;
    }

    // Only the first item was changed, so the second text also shows that the rest of the listing
    // and its order are intact.
    EXPECT_EQ(serverTexts("ExamitemProvider", kItems, "question", {{"Q1", 7}}),
              QStringList({"改過的題目", "第二題"}));
    EXPECT_EQ(client->call("TServerMethods1.GetExamimageid", {41}).reply.toByteArray(), QByteArray("BM-two"));
}

XUMEXAM_ON_BOTH_BACKENDS(ServerExamRowsTest);

// Only queries over the exam tables alone, in a repeatable order, are kept.
TEST(ExamRowCacheTest, KeepsOnlyQueriesOverTheExamTables)
{
    const struct
    {
        // Has to be a name the catalogue knows, since the loop dereferences what the lookup
        // returns.
        const char *table;
        const char *command;
        bool kept;
    } cases[] = {
        {"Examitem", "Select * from Examitem where (examid = :Q1) order by OrderbyB", true},
        {"ExamImage",
         "select Examimage.id from Examimage where ((Examimage.examid = :Q1) and (Examimage.CFACategory = "
         ":Q2)) "
         "or (Examimage.id in (select isimage from Examitem where examid = :Q1 and isimage > 0))",
         true},
        {"ExamFill", "Select * from ExamFill where (examid = :Q1) order by idseq", true},
        {"Examitem", "Select TOP 5 * from Examitem where examid = :Q1 order by NEWID()", false},
        {"Examitem",
         "Select * from Examitem where id in (select ExamitemID from ExamCheck where Userid = :Q1)", false},
        {"ExamCheck", "Select * from ExamCheck where (Examid = :Q1)", false},
        {"ExamUser", "Select * from ExamUser Where Userid = :Q1 and UserPwd = :Q2", false},
    };
    // Both the table and the statement's text decide. The ExamImage query is kept although it has
    // a subselect, because that reads only Examitem. NEWID() can draw different rows on each run,
    // and the subselect on ExamCheck brings in one student's answers, so neither is kept even
    // though the outer table is Examitem. The last two cases fail because ExamCheck and ExamUser
    // are not exam tables.
    for (const auto &c : cases)
        EXPECT_EQ(ExamRowCache::holds(*Catalogue::table(QString::fromLatin1(c.table)),
                                      QString::fromLatin1(c.command)),
                  c.kept)
            << c.command;
}

} // namespace
