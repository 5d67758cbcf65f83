/*
 * Checks the event lines the server writes for logins, exam entries, hand-ins, refusals and
 * proctor actions, in a log file and on standard error under systemd. The tests cause the events
 * through workstation clients, stop the server and only then read what it wrote. The log file's
 * lines are compared by position, so the order of the client calls in that test has to match the
 * order of its list. Both suites run on SQLite only.
 */
#include "RehearsalExam.h"
#include "ServerFixture.h"
#include "TestRows.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

const QString kLogin = QStringLiteral("Select * from ExamUser Where Userid = :Q1 and UserPwd = :Q2");
// This and the next three statements form two pairs that select the same rows in different
// wording. The candidate's session sends kEntry and kReEntryDelay, the exam office's desk sends
// kDeskEntry and kDeskDelay.
const QString kEntry = QStringLiteral("Select * from ExamLog where (Examid = :Q1) and (Userid = :Q2)");
const QString kDeskEntry = QStringLiteral("Select * From ExamLog Where Examid = :Q1 and Userid = :Q2");
const QString kDeskDelay = QStringLiteral("Select * from ExamDelay where (Userid = :Q1) and (Examid = :Q2)");
const QString kReEntryDelay = QStringLiteral("SELECT * FROM EXAMDELAY WHERE USERID = :Q1 AND EXAMID = :Q2");
const QString kEssayScores =
    QStringLiteral("SELECT * FROM ExamAnsScore WHERE (Examid = :Q1) AND (Userid = :Q2)");

// The server writes its event lines to a file of its own; the test reads them after the stop.
class ServerEventLogTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        // Fatal, because the log path handed to the server lies in this folder.
        ASSERT_TRUE(m_dir.isValid());
        startServer({QStringLiteral("--log-file"), logPath()});
        if (IsSkipped() || HasFatalFailure())
            return;
        // Rows written through the fixture leave no event line: the list the test expects begins
        // with its own first login attempt.
        insertRows("ExamUserProvider",
                   {row({{"userid", "4100023"}, {"usertype", "1"}, {"userpwd", "alphapass"}}),
                    row({{"userid", "2100001"}, {"usertype", "2"}, {"userpwd", "teachpass"}})});
        insertRows("XumexamidProvider", {row({{"examid", RehearsalExam::Examid}, {"isopen", 1}})});
    }

    QString logPath() const { return m_dir.filePath(QStringLiteral("events.log")); }

    // Stops the server first, so that the file is complete when it is read. No request can follow,
    // which makes this the last step of a test. The split drops the empty piece after the final
    // line break.
    QStringList eventLines()
    {
        server->stop();
        QFile file(logPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Each call makes a separate client with a session of its own, so the candidate can log out
    // while the desk and the teacher go on.
    std::unique_ptr<WireTestClient> workstation()
    {
        return std::make_unique<WireTestClient>(server->port(), WireTestClient::Workstation);
    }

    // Whether the server committed the packet, sent as the form sends it: with its command text.
    static bool committed(WireTestClient &station, const char *provider, const QString &command,
                          const QVector<Change> &changes)
    {
        QByteArray body;
        // The three conditions are tried in order: the body is decoded only after status 200, and
        // reply.committed is read only after it decoded. A refusal, an unreadable reply and a
        // packet that was not committed all come back as false, without the cause.
        ApplyReply reply;
        QString problem;
        return station.post("/apply", wire::encode(ApplyRequest{provider, command, 0, changes}), &body) ==
                   200 &&
               wire::decode(body, &reply, &problem) && reply.committed;
    }

private:
    // The folder is deleted with the fixture, so the log has to be read within the test.
    QTemporaryDir m_dir;
};

TEST_P(ServerEventLogTest, EachEventTheExamOfficeAsksAboutIsOneLineNamingWhoWhatAndWhere)
{
    const auto station = workstation();
    station->open("ExamUserProvider", kLogin, {{"Q1", "4100023"}, {"Q2", "wrong-secret-1"}});
    // The id holds a space, quotes, an equals sign and a line break. The log must show it as one
    // quoted value, with the quotes escaped and the break turned into a space, so that typed text
    // cannot begin a line or pass for a field.
    station->open("ExamUserProvider", kLogin, {{"Q1", "99 \"x\"=1\nforged"}, {"Q2", "wrong-secret-2"}});
    // Fatal, because the entry, the hand-in and the refusal below are logged under this login's
    // user.
    ASSERT_EQ(
        station->open("ExamUserProvider", kLogin, {{"Q1", "4100023"}, {"Q2", "alphapass"}}).reply.rows.size(),
        1);
    const int exam = RehearsalExam::Examid;
    ASSERT_TRUE(committed(*station, "DSPExamLog", kEntry,
                          {WireTestClient::insert({{"Examid", exam}, {"Userid", 4100023}})}));
    // Two rows in one packet make a single hand-in line with rows=2, not a line for each row.
    ASSERT_TRUE(committed(
        *station, "DSPExamAnsScore", kEssayScores,
        {WireTestClient::insert({{"Examid", exam}, {"Userid", "4100023"}, {"seqid", 1}, {"QAns", "a"}}),
         WireTestClient::insert({{"Examid", exam}, {"Userid", "4100023"}, {"seqid", 2}, {"QAns", "b"}})}));
    EXPECT_EQ(
        station->open(QStringLiteral("ExamDeptProvider"), QStringLiteral("Select * from ExamDept")).status,
        403);
    // The consent form's re-entry: the proctor password on the candidate's session, then the time.
    ASSERT_TRUE(
        station->call(QStringLiteral("TServerMethods1.CheckProctorPassword"), {QStringLiteral("proctor-77")})
            .reply.toBool());
    // An insert into ExamDelay on a session that has logged in is expected as a re-entry; the
    // desk's insert below, without a login, as an extension. The different minutes, 5 and 10, keep
    // the two lines apart. The password check itself adds no line.
    ASSERT_TRUE(
        committed(*station, "ExamDelayProvider", kReEntryDelay,
                  {WireTestClient::insert({{"examid", exam}, {"Userid", "4100023"}, {"ExamDelayTime", 5}})}));
    ASSERT_TRUE(station->call(QStringLiteral("TServerMethods1.EndSession"), {}).ok());

    // The exam office at the login form: the proctor password, extra time, the entry record cleared.
    const auto desk = workstation();
    // The desk never logs in. The proctor password alone opens the way for its changes, which the
    // log marks with by=proctor.
    ASSERT_TRUE(
        desk->call(QStringLiteral("TServerMethods1.CheckProctorPassword"), {QStringLiteral("proctor-77")})
            .reply.toBool());
    ASSERT_TRUE(committed(
        *desk, "ExamDelayProvider", kDeskDelay,
        {WireTestClient::insert({{"examid", exam}, {"Userid", "4100023"}, {"ExamDelayTime", 10}})}));
    // The removal needs the server's id of the row, so the entry is opened first and must be found
    // exactly once.
    const auto entries =
        desk->open(QStringLiteral("DSPExamLog"), kDeskEntry, {{"Q1", exam}, {"Q2", 4100023}});
    ASSERT_EQ(entries.reply.rowIds.size(), 1);
    ASSERT_TRUE(committed(
        *desk, "DSPExamLog", kDeskEntry,
        {WireTestClient::remove({{"Examid", exam}, {"Userid", 4100023}}, entries.reply.rowIds.first())}));

    // Another role, for the role field.
    const auto teacher = workstation();
    ASSERT_EQ(
        teacher->open("ExamUserProvider", kLogin, {{"Q1", "2100001"}, {"Q2", "teachpass"}}).reply.rows.size(),
        1);

    const QStringList lines = eventLines();
    const QString all = lines.join(QLatin1Char('\n'));
    const QString address = QStringLiteral(" address=127.0.0.1");
    // These are fragments, not whole lines: the time stamp stands before them, and more may
    // follow. The refusal therefore stops inside its quoted statement.
    const QStringList expected = {
        QStringLiteral("login-failed user=4100023") + address + QStringLiteral(" reason=\"wrong password\""),
        QStringLiteral("login-failed user=\"99 \\\"x\\\"=1 forged\"") + address +
            QStringLiteral(" reason=\"no such user\""),
        QStringLiteral("login user=4100023 role=1") + address,
        QStringLiteral("exam-entry user=4100023 exam=%1").arg(exam) + address,
        QStringLiteral("hand-in user=4100023 exam=%1 table=ExamAnsScore rows=2").arg(exam) + address,
        QStringLiteral("refused user=4100023 role=1") + address +
            QStringLiteral(" statement=\"open ExamDeptProvider"),
        QStringLiteral("re-entry user=4100023 exam=%1 minutes=5 by=proctor").arg(exam) + address,
        QStringLiteral("logout user=4100023 role=1") + address,
        QStringLiteral("extension user=4100023 exam=%1 minutes=10 by=proctor").arg(exam) + address,
        QStringLiteral("entry-cleared user=4100023 exam=%1 by=proctor").arg(exam) + address,
        QStringLiteral("login user=2100001 role=2") + address,
    };
    // Each line is a time stamp and one event, in the order they happened.
    ASSERT_EQ(lines.size(), expected.size()) << all.toStdString();
    // The \S* takes in whatever follows the seconds up to the space, such as a zone offset:
    // 2024-10-15T09:00:00+08:00 matches.
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\S* "));
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(stamp.match(lines[i]).hasMatch()) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].contains(expected[i]))
            << lines[i].toStdString() << "\n  " << expected[i].toStdString();
    }
    // wrong-secret is the common start of both wrong passwords used above, so one search covers
    // the two.
    for (const char *secret : {"wrong-secret", "alphapass", "teachpass", "proctor-77"})
        EXPECT_FALSE(all.contains(QLatin1String(secret))) << secret;
    // Standard error keeps only the server's own messages.
    EXPECT_FALSE(server->output().contains(QLatin1String("login user="))) << server->output().toStdString();
}

// Under systemd standard error is the journal's stream: the journal stamps the lines itself and
// takes their priority from the prefix, so that failed logins and refusals are warnings.
class ServerJournalLogTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The variable has to be set before the server starts. It is removed straight after, ahead
        // of the check that may return early, so that later tests in this process do not start
        // under it.
        qputenv("JOURNAL_STREAM", "8:12345");
        startServer({});
        qunsetenv("JOURNAL_STREAM");
        if (IsSkipped() || HasFatalFailure())
            return;
        insertRows("ExamUserProvider",
                   {row({{"userid", "4100023"}, {"usertype", "1"}, {"userpwd", "alphapass"}})});
    }
};

TEST_P(ServerJournalLogTest, LinesCarryTheirPriorityAndNoTimeStamp)
{
    WireTestClient station(server->port(), WireTestClient::Workstation);
    station.open("ExamUserProvider", kLogin, {{"Q1", "4100023"}, {"Q2", "wrong-secret"}});
    station.open("ExamUserProvider", kLogin, {{"Q1", "4100023"}, {"Q2", "alphapass"}});
    // An id of 100000 characters, to be found again below by its leading nines, which no other
    // user id here has.
    station.open("ExamUserProvider", kLogin, {{"Q1", QString(100000, QLatin1Char('9'))}, {"Q2", "x"}});
    server->stop();
    const QStringList lines = server->output().split(QLatin1Char('\n'));
    // A typed id as long as a request is cut short rather than flooding the journal.
    const auto flood = std::find_if(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith(QLatin1String("<4>login-failed user=999"));
    });
    // The search returns cend() when nothing matches, which must not be dereferenced in the next
    // line.
    ASSERT_NE(flood, lines.cend());
    // The bound holds for the whole line, with the prefix and the other fields, not just for the
    // id.
    EXPECT_LT(flood->size(), 2100);
    // contains on a string list compares whole elements, so this also shows that nothing, such as
    // a time stamp, stands before the prefix and nothing after the last field. In the syslog
    // levels 4 is a warning.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("<4>login-failed user=4100023 address=127.0.0.1 reason=\"wrong password\"")))
        << server->output().toStdString();
    // Level 6 is informational, the level for a login that succeeds.
    EXPECT_TRUE(lines.contains(QStringLiteral("<6>login user=4100023 role=1 address=127.0.0.1")))
        << server->output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerEventLogTest, ::testing::Values(Backend::Sqlite), backendName);
INSTANTIATE_TEST_SUITE_P(Backends, ServerJournalLogTest, ::testing::Values(Backend::Sqlite), backendName);

} // namespace
