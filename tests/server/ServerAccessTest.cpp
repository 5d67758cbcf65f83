#include "PaperOrder.h"
#include "RehearsalExam.h"
#include "ServerFixture.h"
#include "TestRows.h"

#include <functional>
#include <QCborMap>
#include <QThread>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// A row found by this statement is what opens a session. No row found is still a successful
// answer, but it brings no session token.
const QString kLogin = QStringLiteral("Select * from ExamUser Where Userid = :Q1 and UserPwd = :Q2");
// Finds a user by sid instead of by password. The session it opens is the narrow one for resetting
// a password, and the reset test sends the same text again with its changes.
const QString kIdentity = QStringLiteral("Select * from ExamUser where (Userid = :Q1) and (sid = :Q2)");
// The user is the second parameter here, so Q2 decides whether a student is asking for their own
// rows.
const QString kChoices =
    QStringLiteral("Select * from ExamBackupChoice where (Examid = :Q1) and (Userid = :Q2)");

// Two students, a teacher and the departments; every call but the seeding comes from a
// workstation, which has no service key.
class ServerAccessTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone. Without
        // this check the seeding below would go on after a fixture that did not come up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The three passwords all contain "pass", which the leak test searches for in the rows it
        // reads back. A new user needs a password with the same part, or that search would miss
        // it.
        insertRows(
            "ExamUserProvider",
            {row({{"userid", "4100001"}, {"usertype", "1"}, {"userpwd", "alphapass"}, {"sid", "A12345"}}),
             row({{"userid", "4100002"}, {"usertype", "1"}, {"userpwd", "bravopass"}, {"sid", "B12345"}}),
             row({{"userid", "2100001"}, {"usertype", "2"}, {"userpwd", "teachpass"}, {"sid", "T12345"}})});
        insertRows("ExamDeptProvider", {row({{"dept", "醫學系"}})});
    }

    // Makes a new connection without a session at each call. The port is read at the time of the
    // call, so this also works after a test has restarted the server.
    std::unique_ptr<WireTestClient> workstation()
    {
        return std::make_unique<WireTestClient>(server->port(), WireTestClient::Workstation);
    }

    // The checks are EXPECT and not ASSERT because ASSERT can only be used in a function that
    // returns nothing. After a failed login the test therefore goes on with a client that has no
    // session.
    std::unique_ptr<WireTestClient> loggedIn(const char *userid, const char *password)
    {
        auto station = workstation();
        const auto login = station->open("ExamUserProvider", kLogin, {{"Q1", userid}, {"Q2", password}});
        EXPECT_TRUE(login.ok() && login.reply.rows.size() == 1) << userid;
        EXPECT_FALSE(station->sessionToken().isEmpty());
        return station;
    }

    // Tries the password on a connection of its own, so the sessions a test already holds are not
    // touched. The row count decides the result, since a wrong password is also answered with ok.
    bool takes(const char *userid, const char *password)
    {
        const auto login =
            workstation()->open("ExamUserProvider", kLogin, {{"Q1", userid}, {"Q2", password}});
        return login.ok() && login.reply.rows.size() == 1;
    }

    // 200 when the server committed the changes, 403 when it refused them, 0 when it took the
    // packet but committed nothing.
    static int applyAs(WireTestClient &station, const char *provider, const QString &command,
                       const QVector<Change> &changes)
    {
        QByteArray body;
        const int status =
            station.post("/apply", wire::encode(ApplyRequest{provider, command, 0, changes}), &body);
        ApplyReply reply;
        QString problem;
        if (status != 200)
            return status;
        return wire::decode(body, &reply, &problem) && reply.committed ? 200 : 0;
    }

    // Looks the field up by name without regard to case, so "userpwd" also finds "UserPwd". A
    // missing field or a row out of range gives an empty string instead of a crash.
    static QString fieldOf(const OpenReply &reply, int row, const char *name)
    {
        for (int i = 0; i < reply.fields.size(); ++i) {
            if (reply.fields[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return reply.rows.value(row).value(i).toString();
        }
        return {};
    }
};

// A template because open, execute, call and apply answer with different reply types, while a
// refusal is read from the status and the error alone. The naming text is the part of the message
// that tells what was refused or why.
template <typename Reply> void expectRefused(const Answer<Reply> &answer, const QString &naming)
{
    EXPECT_EQ(answer.status, 403) << answer.error.message.toStdString();
    EXPECT_EQ(answer.error.code, QStringLiteral("forbidden"));
    EXPECT_TRUE(answer.error.message.contains(naming)) << answer.error.message.toStdString();
}

TEST_P(ServerAccessTest, BeforeALoginOnlyTheLoginFormsCallsRun)
{
    const auto station = workstation();
    EXPECT_TRUE(
        station->open("ExamDeptProvider", "Select * from ExamDept where id <> :Q1", {{"Q1", 0}}).ok());
    EXPECT_TRUE(station->call("TServerMethods1.GetServerTime", {QCborValue(0)}).ok());
    EXPECT_TRUE(station->call("TServerMethods1.GetVersion", {QStringLiteral("4.05")}).ok());
    const auto wrong = station->open("ExamUserProvider", kLogin, {{"Q1", "4100001"}, {"Q2", "wrong"}});
    ASSERT_TRUE(wrong.ok());
    EXPECT_TRUE(wrong.reply.rows.isEmpty());
    EXPECT_TRUE(station->sessionToken().isEmpty());

    expectRefused(station->open("DSPExamBackupChoice", kChoices, {{"Q1", 1}, {"Q2", "4100001"}}), kChoices);
    expectRefused(station->call("TServerMethods1.GetExamimageid", {1}), "GetExamimageid");
    expectRefused(
        station->apply("ExamScoreProvider", {WireTestClient::insert({{"Examid", 1}, {"Userid", "4100001"}})}),
        "ExamScoreProvider");

    WireTestClient forged(server->port(), WireTestClient::ForgedKey);
    expectRefused(forged.open("DSPExamBackupChoice", kChoices, {{"Q1", 1}, {"Q2", "4100001"}}), kChoices);
    expectRefused(forged.call("TServerMethods1.GetExamimageid", {1}), "GetExamimageid");
}

TEST_P(ServerAccessTest, TheProbesLeaksAreRefusedAndNoReplyHoldsAPassword)
{
    const auto student = loggedIn("4100001", "alphapass");
    const QString select =
        QStringLiteral("SELECT id, (SELECT userpwd FROM ExamUser WHERE userid = :Q1) FROM ExamDept");
    const QString update =
        QStringLiteral("UPDATE ExamDept SET dept = (SELECT userpwd FROM ExamUser WHERE userid = :Q1)");
    expectRefused(student->open("ExamDeptProvider", select, {{"Q1", "secret-parameter-value"}}), select);
    expectRefused(student->execute("ExamDeptProvider", update, {{"Q1", "4100002"}}), update);

    // Neither the login nor anyone else's read gives a password or its hash.
    const auto own = student->open("ExamUserProvider", kLogin, {{"Q1", "4100001"}, {"Q2", "alphapass"}});
    ASSERT_EQ(own.reply.rows.size(), 1);
    const auto all = client->open("ExamUserProvider", "Select * from ExamUser order by userid");
    ASSERT_EQ(all.reply.rows.size(), 3);
    for (const QString &shown : {fieldOf(own.reply, 0, "userpwd"), fieldOf(all.reply, 0, "userpwd"),
                                 fieldOf(all.reply, 1, "userpwd"), fieldOf(all.reply, 2, "userpwd")}) {
        EXPECT_FALSE(shown.contains(QLatin1String("pass"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QLatin1String("argon"))) << shown.toStdString();
    }
    const auto dept = client->open("ExamDeptProvider", "Select * from ExamDept");
    EXPECT_EQ(fieldOf(dept.reply, 0, "dept"), QStringLiteral("醫學系"));

    // Each refusal is logged with when, where, who and what, never a parameter's value.
    server->stop();
    const QString log = server->output();
    EXPECT_TRUE(log.contains(
        QStringLiteral("refused user=4100001 role=1 address=127.0.0.1 statement=\"open ExamDeptProvider")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("execute ExamDeptProvider \\\"%1\\\"").arg(update)));
    EXPECT_FALSE(log.contains(QLatin1String("secret-parameter-value")));
    EXPECT_FALSE(log.contains(QLatin1String("alphapass")));
}

TEST_P(ServerAccessTest, AStudentReachesOnlyTheirOwnRows)
{
    insertRows("DSPExamBackupChoice", {row({{"Examid", 1}, {"Userid", "4100002"}, {"Id", 5}, {"Ans", "B"}})});
    // The fixture's client fetches the real row id of the other student's choice. The modification
    // below needs it to aim at a row that does exist.
    const auto others = client->open("DSPExamBackupChoice", kChoices, {{"Q1", 1}, {"Q2", "4100002"}});
    ASSERT_EQ(others.reply.rowIds.size(), 1);
    const auto student = loggedIn("4100001", "alphapass");

    EXPECT_TRUE(student->open("DSPExamBackupChoice", kChoices, {{"Q1", 1}, {"Q2", "4100001"}}).ok());
    // A leading zero still means the same user, so comparing the ids as exact text would wrongly
    // refuse this.
    EXPECT_TRUE(student->open("DSPExamBackupChoice", kChoices, {{"Q1", 1}, {"Q2", "04100001"}}).ok());
    expectRefused(student->open("DSPExamBackupChoice", kChoices, {{"Q1", 1}, {"Q2", "4100002"}}),
                  "another user");
    // Built by hand and posted, so that the change travels together with the statement kChoices.
    ApplyRequest insert{
        "DSPExamBackupChoice",
        kChoices,
        0,
        {WireTestClient::insert({{"Examid", 1}, {"Userid", "4100002"}, {"Id", 6}, {"Ans", "C"}})}};
    QByteArray body;
    EXPECT_EQ(student->post("/apply", wire::encode(insert), &body), 403);
    // A row of another candidate is not found, whatever the change says of it.
    ApplyRequest modify{"DSPExamBackupChoice",
                        kChoices,
                        0,
                        {WireTestClient::modify({{"Examid", 1}, {"Userid", "4100001"}}, {{"Ans", "D"}},
                                                others.reply.rowIds.first())}};
    // Unlike the insert, this change names the student's own id and is let in with 200. The row id
    // belongs to 4100002, however, so the refusal shows in the reply as not committed.
    ASSERT_EQ(student->post("/apply", wire::encode(modify), &body), 200);
    ApplyReply reply;
    QString problem;
    ASSERT_TRUE(wire::decode(body, &reply, &problem));
    EXPECT_FALSE(reply.committed);
    // One answer "B" is left: neither the "C" of the insert nor the "D" of the modification got
    // in.
    EXPECT_EQ(serverTexts("DSPExamBackupChoice", kChoices, "Ans", {{"Q1", 1}, {"Q2", "4100002"}}),
              QStringList({"B"}));
}

// The reset session chooses no password: it writes nothing, and the password the server draws
// for it goes out by mail only (this server has no mail host, so the old one stays).
TEST_P(ServerAccessTest, TheResetSessionWritesNothingAndSeesNoPassword)
{
    const auto reset = workstation();
    const auto found = reset->open("ExamUserProvider", kIdentity, {{"Q1", "2100001"}, {"Q2", "T12345"}});
    ASSERT_TRUE(found.ok() && found.reply.rows.size() == 1);
    ASSERT_FALSE(reset->sessionToken().isEmpty());
    EXPECT_TRUE(fieldOf(found.reply, 0, "sid").isEmpty());
    const auto change = [](const char *userid, const QVariantMap &values) {
        return QVector<Change>{WireTestClient::modify({{"userid", userid}}, values)};
    };
    EXPECT_EQ(applyAs(*reset, "ExamUserProvider", kIdentity, change("2100001", {{"userpwd", "123456"}})),
              403);
    EXPECT_EQ(applyAs(*reset, "ExamUserProvider", kIdentity, change("4100002", {{"userpwd", "654321"}})),
              403);
    expectRefused(reset->open("DSPExamTrack", "Select top 0 * from examtrack"), "not open to this session");
    const auto mailed = reset->call("TServerMethods1.MailNewPassword", {QString()});
    ASSERT_TRUE(mailed.ok()) << mailed.error.message.toStdString();
    EXPECT_FALSE(mailed.reply[QLatin1String("sent")].toBool());
    EXPECT_TRUE(takes("2100001", "teachpass"));
    // Nobody but a reset session has a password mailed.
    expectRefused(loggedIn("4100001", "alphapass")->call("TServerMethods1.MailNewPassword", {QString()}),
                  "MailNewPassword");

    // A student's identity check makes the identity characters the password, on the server.
    const auto student = workstation();
    ASSERT_EQ(
        student->open("ExamUserProvider", kIdentity, {{"Q1", "4100002"}, {"Q2", "B12345"}}).reply.rows.size(),
        1);
    EXPECT_TRUE(takes("4100002", "B12345"));
    EXPECT_FALSE(takes("4100002", "bravopass"));
}

// Password, identity and proctor guesses: five misses are free, then the account and the address
// wait, each further miss twice as long; the right answer waits too. Each miss is logged, never
// what was typed.
TEST_P(ServerAccessTest, RepeatedMissesMakeTheAccountAndTheAddressWait)
{
    const auto station = workstation();
    const struct
    {
        const char *what;
        std::function<int(const char *)> guess; // the HTTP status of one guess
        const char *right;
    } kinds[] = {
        {"login",
         [&](const char *answer) {
             return station->open("ExamUserProvider", kLogin, {{"Q1", "4100001"}, {"Q2", answer}}).status;
         },
         "alphapass"},
        {"identity",
         [&](const char *answer) {
             return station->open("ExamUserProvider", kIdentity, {{"Q1", "4100002"}, {"Q2", answer}}).status;
         },
         "B12345"},
        {"proctor password",
         [&](const char *answer) {
             return station->call("TServerMethods1.CheckProctorPassword", {QString::fromLatin1(answer)})
                 .status;
         },
         "proctor-77"},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.what);
        for (int miss = 1; miss <= 5; ++miss)
            EXPECT_EQ(kind.guess("typed-guess-value"), 200) << miss;
        EXPECT_EQ(kind.guess(kind.right), 429);
        if (&kind != &kinds[0])
            continue;
        // Within the first wait, whatever else the others' guesses take.
        const auto refused =
            station->open("ExamUserProvider", kLogin, {{"Q1", "4100001"}, {"Q2", "alphapass"}});
        EXPECT_EQ(refused.error.code, QStringLiteral("too-many-guesses"));
        EXPECT_EQ(refused.error.message, QStringLiteral("嘗試次數過多，請於 1 秒後再試!"));
        // The address waits for any account.
        EXPECT_EQ(station->open("ExamUserProvider", kLogin, {{"Q1", "2100001"}, {"Q2", "teachpass"}}).status,
                  429);
    }

    // After the wait one more miss, and the next wait is twice as long.
    QThread::msleep(1100);
    EXPECT_EQ(kinds[0].guess("typed-guess-value"), 200);
    EXPECT_EQ(
        station->open("ExamUserProvider", kLogin, {{"Q1", "4100001"}, {"Q2", "alphapass"}}).error.message,
        QStringLiteral("嘗試次數過多，請於 2 秒後再試!"));
    QThread::msleep(2100);
    EXPECT_TRUE(takes("4100001", "alphapass"));

    server->stop();
    const QString log = server->output();
    EXPECT_EQ(log.count(QStringLiteral("login-failed user=4100001 ")), 6);
    EXPECT_EQ(log.count(QStringLiteral("no user 4100002 with that identity number")), 5);
    EXPECT_EQ(log.count(QStringLiteral("wrong proctor password")), 5);
    EXPECT_TRUE(log.contains(QStringLiteral("a guess for user 4100001 1 s before its wait")));
    EXPECT_FALSE(log.contains(QLatin1String("typed-guess-value")));
    EXPECT_FALSE(log.contains(QLatin1String("alphapass")));
}

TEST_P(ServerAccessTest, TheProctorPasswordAndStaffCodesAreCheckedByTheServer)
{
    const auto desk = workstation();
    const QString delays = QStringLiteral("Select * from ExamDelay where (Userid = :Q1) and (Examid = :Q2)");
    // A wrong proctor password is answered with ok and false, not with 403. The test relies on
    // "proctor-77" and "246810" being the values that the started server accepts.
    const auto wrong = desk->call("TServerMethods1.CheckProctorPassword", {QStringLiteral("proctor-78")});
    ASSERT_TRUE(wrong.ok());
    EXPECT_FALSE(wrong.reply.toBool());
    // The same statement is sent on the same connection before and after the right password, so
    // the password alone makes the difference.
    expectRefused(desk->open("ExamDelayProvider", delays, {{"Q1", "4100001"}, {"Q2", 1}}), delays);
    const auto right = desk->call("TServerMethods1.CheckProctorPassword", {QStringLiteral("proctor-77")});
    EXPECT_TRUE(right.reply.toBool());
    EXPECT_TRUE(desk->open("ExamDelayProvider", delays, {{"Q1", "4100001"}, {"Q2", 1}}).ok());
    EXPECT_TRUE(desk->call("TServerMethods1.CheckStaffCode", {QStringLiteral("246810")}).reply.toBool());
    EXPECT_FALSE(desk->call("TServerMethods1.CheckStaffCode", {QStringLiteral("246811")}).reply.toBool());

    // On a candidate's session the proctor acts for that candidate only.
    const auto student = loggedIn("4100001", "alphapass");
    ASSERT_TRUE(
        student->call("TServerMethods1.CheckProctorPassword", {QStringLiteral("proctor-77")}).reply.toBool());
    EXPECT_TRUE(student->open("ExamDelayProvider", delays, {{"Q1", "4100001"}, {"Q2", 1}}).ok());
    // The desk session had no user to be held to. This one belongs to 4100001, and the proctor
    // password does not lift that limit.
    expectRefused(student->open("ExamDelayProvider", delays, {{"Q1", "4100002"}, {"Q2", 1}}), "another user");

    server->stop();
    // The failed attempt is logged, but not the text that was tried.
    EXPECT_TRUE(server->output().contains(QLatin1String("wrong proctor password")));
    EXPECT_FALSE(server->output().contains(QLatin1String("proctor-78")));
}

TEST_P(ServerAccessTest, ASessionEndsAtLogoutAndWhenUnused)
{
    const auto student = loggedIn("4100001", "alphapass");
    // Shows that the session worked, so the refusal after EndSession can only come from the
    // logout.
    ASSERT_TRUE(student->open("DSPExamBackupChoice", kChoices, {{"Q1", 1}, {"Q2", "4100001"}}).ok());
    ASSERT_TRUE(student->call("TServerMethods1.EndSession", {}).ok());
    expectRefused(student->open("DSPExamBackupChoice", kChoices, {{"Q1", 1}, {"Q2", "4100001"}}),
                  "before a login");

    server->stop();
    QString error;
    ASSERT_TRUE(server->start({"--session-idle", "1"}, &error)) << error.toStdString();
    // The login has to be made anew on the restarted server, and it relies on the seeded users
    // having survived the restart.
    const auto idle = loggedIn("4100001", "alphapass");
    // The pause must be longer than the idle limit of 1 set at the restart. A shorter one could
    // find the session still open.
    QThread::msleep(2100);
    expectRefused(idle->open("DSPExamBackupChoice", kChoices, {{"Q1", 1}, {"Q2", "4100001"}}),
                  "before a login");
}

TEST_P(ServerAccessTest, PasswordsOfAnEarlierDatabaseBecomeHashesOnce)
{
    // A database from before the hashes holds the substituted password itself.
    ASSERT_TRUE(client
                    ->execute("ExamUserProvider", "UPDATE ExamUser SET userpwd = :Q1 WHERE userid = :Q2",
                              {{"Q1", "oldstyle99"}, {"Q2", "4100002"}})
                    .ok());
    // The hashing takes place when the server starts, so the test restarts it to have the plain
    // password converted.
    server->stop();
    QString error;
    ASSERT_TRUE(server->start({}, &error)) << error.toStdString();
    // The count is 1 because the other two users were already stored as hashes and must not be
    // hashed a second time.
    EXPECT_TRUE(server->output().contains(QLatin1String("stored the passwords of 1 users as hashes")))
        << server->output().toStdString();
    // The old client belonged to the server process that was stopped.
    client = std::make_unique<WireTestClient>(server->port());
    EXPECT_TRUE(takes("4100002", "oldstyle99"));
    EXPECT_TRUE(takes("4100001", "alphapass"));
    // A read would not show what is stored, so the password is used as a condition instead. If the
    // plain text were still in the table, this would change one row.
    const auto stored =
        client->execute("ExamUserProvider", "UPDATE ExamUser SET email = :Q1 WHERE userpwd = :Q2",
                        {{"Q1", "x@example.edu"}, {"Q2", "oldstyle99"}});
    EXPECT_EQ(stored.reply.rowsAffected, 0);
    // On the second start there is nothing left to convert, and the message must not appear again.
    server->stop();
    ASSERT_TRUE(server->start({}, &error)) << error.toStdString();
    EXPECT_FALSE(server->output().contains(QLatin1String("as hashes")));
}

// Exam 7 of teacher 2100001 with two items, exam 8 of another teacher; the student has taken
// exam 7 and hands it in.
class ExamAccessTest : public ServerAccessTest
{
protected:
    void SetUp() override
    {
        ServerAccessTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        insertRows("ExamUserProvider",
                   {row({{"userid", "2100002"}, {"usertype", "2"}, {"userpwd", "otherpass"}}),
                    row({{"userid", "5100001"}, {"usertype", "5"}, {"userpwd", "adminpass"}})});
        insertRows("XumexamidProvider", {row({{"examid", 7}, {"isopen", 1}, {"creatorid", 2100001}}),
                                         row({{"examid", 8}, {"isopen", 1}, {"creatorid", 2100002}})});
        insertRows("ExamitemProvider", {row({{"id", 101}, {"examid", 7}, {"Answer", "A"}, {"score", 2.5}}),
                                        row({{"id", 102}, {"examid", 7}, {"Answer", "C "}, {"score", 10}}),
                                        row({{"id", 201}, {"examid", 8}, {"Answer", "B"}, {"score", 5}})});
    }

    static Change check(int item, const char *key, const char *answer, double points, const char *result)
    {
        return WireTestClient::insert({{"Userid", 4100001},
                                       {"Examid", 7},
                                       {"ExamitemID", item},
                                       {"Answer", key},
                                       {"StudAns", answer},
                                       {"Score", points},
                                       {"Result", result}});
    }

    static Change score(double choiceTotal, double fillTotal = 0)
    {
        return WireTestClient::insert({{"Userid", "4100001"},
                                       {"Examid", 7},
                                       {"score", choiceTotal},
                                       {"FScore", fillTotal},
                                       {"ExamCategory", 1}});
    }
};

const QString kHandInChecks =
    QStringLiteral("SELECT * FROM ExamCheck WHERE (Examid = :Q1) AND (Userid = :Q2)");
const QString kHandInScore =
    QStringLiteral("SELECT * FROM ExamScore WHERE (Examid = :Q1) AND (Userid = :Q2)");

// The keys stay on the server until the candidate's answers are frozen at the hand-in; then the
// hand-in is taken only as the stored items score the frozen answers, and no backup any more.
TEST_P(ExamAccessTest, AHandInIsTakenOnlyAsTheStoredItemsScoreTheFrozenAnswers)
{
    const auto student = loggedIn("4100001", "alphapass");
    insertRows("DSPExamFill", {row({{"examid", 7}, {"idseq", 1}, {"FillAns", "肝"}, {"Score", 5}})});
    const auto keys = [&] {
        QStringList shown;
        for (const char *provider : {"ExamitemProvider", "DSPExamFill"}) {
            const auto rows = student->open(
                provider,
                QString::fromLatin1(*provider == 'E' ? "Select * from Examitem where Examid = :Q1"
                                                     : "Select * from ExamFill where Examid = :Q1"),
                {{"Q1", 7}});
            for (int r = 0; r < rows.reply.rows.size(); ++r)
                shown << fieldOf(rows.reply, r, *provider == 'E' ? "Answer" : "FillAns").trimmed();
        }
        return shown;
    };
    EXPECT_EQ(keys(), QStringList({"", "", ""}));
    EXPECT_EQ(applyAs(*student, "ExamCheckProvider", kHandInChecks, {check(101, "A", "A", 2.5, "O")}), 403)
        << "no hand-in row before the hand-in";
    EXPECT_EQ(
        applyAs(*student, "DSPExamBackupChoice", kChoices,
                {WireTestClient::insert({{"Examid", 7}, {"Userid", "4100001"}, {"Id", 102}, {"Ans", "C"}})}),
        200);
    const auto handedIn = student->call("TServerMethods1.HandIn",
                                        {7, QCborMap{{101, QStringLiteral("A")}, {102, QStringLiteral("C")}},
                                         QCborMap{{1, QStringLiteral("( 1)肝")}}});
    ASSERT_TRUE(handedIn.ok() && handedIn.reply.toBool()) << handedIn.error.message.toStdString();
    EXPECT_EQ(keys(), QStringList({"A", "C", "肝"}));
    EXPECT_EQ(
        applyAs(*student, "DSPExamBackupChoice", kChoices,
                {WireTestClient::insert({{"Examid", 7}, {"Userid", "4100001"}, {"Id", 102}, {"Ans", "D"}})}),
        403)
        << "no answer after the hand-in";
    // A second hand-in keeps the answers of the first.
    ASSERT_TRUE(
        student->call("TServerMethods1.HandIn", {7, QCborMap{{101, QStringLiteral("B")}}, QCborMap{}}).ok());

    const struct
    {
        const char *what;
        Change change;
        int status;
    } checks[] = {
        {"a right answer", check(101, "A", "A", 2.5, "O"), 200},
        {"the key's trailing blank", check(102, "C", "C", 10, "O"), 200},
        {"another answer than the one handed in", check(102, "C", "B", 10, "X"), 403},
        {"no answer where one was handed in", check(101, "A", "", 2.5, "X"), 403},
        {"an O for a wrong answer", check(101, "A", "B", 2.5, "O"), 403},
        {"the answer given as key", check(101, "B", "B", 2.5, "O"), 403},
        {"more points", check(101, "A", "A", 25, "O"), 403},
        {"another exam's item", check(201, "B", "B", 5, "O"), 403},
        {"a result of its own", check(101, "A", "A", 2.5, "P"), 403},
    };
    for (const auto &c : checks)
        EXPECT_EQ(applyAs(*student, "ExamCheckProvider", kHandInChecks, {c.change}), c.status) << c.what;
    EXPECT_EQ(applyAs(*student, "ExamCheckProvider", kHandInChecks,
                      {check(101, "A", "A", 2.5, "O"), check(101, "A", "A", 2.5, "O")}),
              403)
        << "one item checked twice";

    // Stored now: items 101 and 102 right once each.
    EXPECT_EQ(applyAs(*student, "ExamScoreProvider", kHandInScore, {score(13)}), 403);
    EXPECT_EQ(applyAs(*student, "ExamScoreProvider", kHandInScore, {score(12.5, 5)}), 403)
        << "the fill-in total is the checking's";
    EXPECT_EQ(applyAs(*student, "ExamScoreProvider", kHandInScore, {score(12.5)}), 200);
    const auto stored = student->open("ExamScoreProvider", kHandInScore, {{"Q1", 7}, {"Q2", "4100001"}});
    ASSERT_EQ(stored.reply.rows.size(), 1);
    const QVariant id = fieldOf(stored.reply, 0, "id");
    EXPECT_EQ(applyAs(*student, "ExamScoreProvider", kHandInScore,
                      {WireTestClient::modify({{"id", id}}, {{"score", 20}})}),
              403);
    EXPECT_EQ(applyAs(*student, "ExamScoreProvider", kHandInScore,
                      {WireTestClient::modify({{"id", id}}, {{"Examid", 8}})}),
              403)
        << "moved to an exam the checks do not earn";
    EXPECT_EQ(applyAs(*student, "ExamScoreProvider", kHandInScore,
                      {WireTestClient::modify({{"id", id}}, {{"score", 2.5}})}),
              200);

    const QString blanks =
        QStringLiteral("SELECT * FROM ExamFillAnswer WHERE (examid = :Q1) AND (Userid = :Q2)");
    for (const auto &[earned, status] : {std::pair{5.0, 200}, std::pair{0.0, 200}, std::pair{50.0, 403}}) {
        const Change blank = WireTestClient::insert(
            {{"Userid", 4100001}, {"examid", 7}, {"idseq", 1}, {"Answer", "( 1)肝"}, {"score", earned}});
        EXPECT_EQ(applyAs(*student, "ExamFillAnswerProvider", blanks, {blank}), status) << earned;
    }

    server->stop();
    EXPECT_TRUE(server->output().contains(QLatin1String("otherwise than its stored key and points")));
}

TEST_P(ExamAccessTest, ATeacherWorksOnlyOnTheExamsTheyCreated)
{
    insertRows("ExamScoreProvider", {row({{"Userid", "4100001"}, {"Examid", 8}, {"score", 40}})});
    const QString items = QStringLiteral("Select * from Examitem where Examid = :Q1");
    const QString byId = QStringLiteral("Select * from Examitem where id = :Q1");
    const QString scores = QStringLiteral("Select * from ExamScore where (Examid = :Q1)");
    const QString exams =
        QStringLiteral("Select * from xumexamid where (Creatorid =:Q1) order by examid Desc");
    const auto teacher = loggedIn("2100001", "teachpass");

    EXPECT_EQ(teacher->open("ExamitemProvider", items, {{"Q1", 7}}).reply.rows.size(), 2);
    expectRefused(teacher->open("ExamitemProvider", items, {{"Q1", 8}}), "did not create");
    EXPECT_TRUE(teacher->open("ExamitemProvider", byId, {{"Q1", 101}}).ok());
    expectRefused(teacher->open("ExamitemProvider", byId, {{"Q1", 201}}), "exam 8");
    expectRefused(teacher->open("XumexamidProvider", exams, {{"Q1", 2100002}}), "exam 8");

    const auto theirs = client->open("ExamScoreProvider", scores, {{"Q1", 8}});
    ASSERT_EQ(theirs.reply.rows.size(), 1);
    EXPECT_EQ(applyAs(*teacher, "ExamScoreProvider", scores,
                      {WireTestClient::modify({{"id", fieldOf(theirs.reply, 0, "id")}}, {{"score", 90}})}),
              0)
        << "a row of another teacher's exam is not found";
    EXPECT_EQ(applyAs(*teacher, "ExamScoreProvider", scores,
                      {WireTestClient::modify({{"id", fieldOf(theirs.reply, 0, "id")}}, {{"Examid", 7}})}),
              0);
    EXPECT_EQ(applyAs(*teacher, "ExamScoreProvider", scores,
                      {WireTestClient::insert({{"Userid", "4100002"}, {"Examid", 8}, {"score", 90}})}),
              403);
    EXPECT_EQ(applyAs(*teacher, "ExamScoreProvider", scores,
                      {WireTestClient::insert({{"Userid", "4100002"}, {"Examid", 7}, {"score", 90}})}),
              200);
    EXPECT_EQ(applyAs(*teacher, "XumexamidProvider", exams,
                      {WireTestClient::insert({{"creatorid", 2100002}, {"coursename", "x"}})}),
              403);
    EXPECT_EQ(applyAs(*teacher, "XumexamidProvider", exams,
                      {WireTestClient::insert({{"creatorid", 2100001}, {"coursename", "x"}})}),
              200);
    EXPECT_EQ(serverTexts("ExamScoreProvider", scores, "score", {{"Q1", 8}}), QStringList({"40"}));

    // The attendance list reads users through this statement and writes none.
    EXPECT_EQ(applyAs(*teacher, "ExamUserProvider",
                      QStringLiteral("Select * from ExamUser where Userid = :Q1"),
                      {WireTestClient::modify({{"userid", "2100001"}}, {{"usertype", "5"}})}),
              403);

    const auto admin = loggedIn("5100001", "adminpass");
    EXPECT_EQ(admin->open("ExamitemProvider", items, {{"Q1", 8}}).reply.rows.size(), 1);
}

TEST_P(ExamAccessTest, AStudentReadsThePapersOfTheExamsTheyMayTake)
{
    insertRows(
        "XumexamidProvider",
        {row({{"examid", 9}, {"isopen", 0}}),
         row({{"examid", 10}, {"isopen", 1}, {"ExamInf", 1}, {"CourseID", "C01"}}),
         row({{"examid", 11}, {"isopen", 0}}),
         row({{"examid", RehearsalExam::Examid}, {"isopen", 0}, {"Examidkey", 4242}, {"ExamComKey", 77}})});
    insertRows("DSPExamLog", {row({{"Examid", 11}, {"Userid", 4100001}})});
    const QString paper =
        QStringLiteral("Select * from Examitem where (examid = :Q1) ") + PaperOrder::clause(1);
    const auto student = loggedIn("4100001", "alphapass");
    const struct
    {
        int exam;
        bool readable;
    } cases[] = {
        {7, true},                     // open to all
        {9, false},                    // closed
        {10, false},                   // open to those enrolled in its course only
        {11, true},                    // closed since the student began it
        {RehearsalExam::Examid, true}, // the rehearsal, always
        {404, true},                   // no such exam: nothing to read
    };
    for (const auto &c : cases) {
        const auto read = student->open("ExamitemProvider", paper, {{"Q1", c.exam}});
        EXPECT_EQ(read.ok(), c.readable) << c.exam << " " << read.error.message.toStdString();
    }
    insertRows("ExamCourseUserProvider", {row({{"seqno", "C01"}, {"userid", "4100001"}})});
    EXPECT_TRUE(student->open("ExamitemProvider", paper, {{"Q1", 10}}).ok()) << "enrolled now";

    // Starting a closed exam does not open its paper either.
    EXPECT_EQ(applyAs(*student, "DSPExamOrderSequence",
                      QStringLiteral("Select top 0 * from ExamOrderSequence"),
                      {WireTestClient::insert({{"Examid", 9}, {"Userid", "4100001"}, {"OrderSequence", 1}})}),
              403);
    EXPECT_EQ(applyAs(*student, "ExamScoreProvider", kHandInScore,
                      {WireTestClient::insert({{"Userid", "4100001"}, {"Examid", 9}, {"score", 0}})}),
              403);
    EXPECT_FALSE(student->open("ExamitemProvider", paper, {{"Q1", 9}}).ok());

    // Neither the exam's code nor the bank code reaches a candidate; a proctor's typed code finds
    // the row with it.
    const auto exam =
        student->open("XumexamidProvider", QStringLiteral("Select * from xumexamid where examid = :Q1"),
                      {{"Q1", RehearsalExam::Examid}});
    EXPECT_EQ(fieldOf(exam.reply, 0, "Examidkey"), QString());
    EXPECT_EQ(fieldOf(exam.reply, 0, "ExamComKey"), QString());
}

XUMEXAM_ON_BOTH_BACKENDS(ServerAccessTest);
XUMEXAM_ON_BOTH_BACKENDS(ExamAccessTest);

} // namespace
