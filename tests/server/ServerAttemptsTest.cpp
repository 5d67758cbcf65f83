/*
 * Sends a server requests that go beyond what a role may do, and checks that they are refused and
 * the data they aimed at is as before. SetUp fills the tables and keeps one logged-in client for
 * each of four roles; tests reach them through as(), or take a fresh client without a login. The
 * first test runs a table of named lambdas in order, reads the tables back, and ends with repeated
 * guesses, which lock what they guess at and so come last. The others cover practice scores, the
 * pictures a student may fetch, and guesses spread over two servers. All of them run on both
 * backends.
 */
#include "PaperOrder.h"
#include "ServerFixture.h"
#include "statements/ExamStatements.h"
#include "TestRows.h"

#include <functional>
#include <QCborArray>
#include <QCborMap>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Statement texts shared by several attempts. Keep them word for word: refusedApply() and
// refused() don't look at the cause of a refusal, so a typo here could let an attempt pass without
// reaching the rule it is about.
const QString kLogin = QStringLiteral("Select * from ExamUser Where Userid = :Q1 and UserPwd = :Q2");
// Finds a user by identity number. Opening it with the right number is how the reset attempts
// below get their session.
const QString kIdentity = QStringLiteral("Select * from ExamUser where (Userid = :Q1) and (sid = :Q2)");
// The four hand-in statements select by exam and student. In an apply just their text is sent,
// without values, so the rows themselves say whose they are.
const QString kHandInScore =
    QStringLiteral("SELECT * FROM ExamScore WHERE (Examid = :Q1) AND (Userid = :Q2)");
const QString kHandInChecks =
    QStringLiteral("SELECT * FROM ExamCheck WHERE (Examid = :Q1) AND (Userid = :Q2)");
const QString kHandInBlanks =
    QStringLiteral("SELECT * FROM ExamFillAnswer WHERE (examid = :Q1) AND (Userid = :Q2)");
const QString kHandInEssays =
    QStringLiteral("SELECT * FROM ExamAnsScore WHERE (Examid = :Q1) AND (Userid = :Q2)");
// Has no exam in its condition, so the Examid and ExamCategory of the inserted row must show
// whether it is a practice.
const QString kPracticeScore = QStringLiteral("Select * from ExamScore where UserId = :Q1");
const QString kChoices =
    QStringLiteral("Select * from ExamBackupChoice where (Examid = :Q1) and (Userid = :Q2)");
// Asks for the old password when opened; an apply carries the text alone, and the change names the
// user.
const QString kPasswordChange =
    QStringLiteral("Select * from ExamUser where (Userid = :Q1) and (UserPwd = :Q2)");
// An attempt below sends this same text with a much larger count.
const QString kTeachersPictures = QStringLiteral("Select TOP 5 * from Examimage where (Creatorid = :Q1)");
// Used by the attempts of a student, a teacher, a bank user and a station without a session, each
// of which must be refused.
const QString kMonitorEntries = QStringLiteral("Select Userid, logdate from ExamLog where (Examid = :Q1)");
// Finds the user only if he is enrolled in the course to which exam :Q2 belongs, so the exam
// number decides who may ask.
const QString kCourseName = QStringLiteral(
    "Select Userid, UserName from ExamUser where (Userid = :Q1) and (Userid in (Select Userid from "
    "ExamCourseUser where SeqNo in (Select CourseID from XumExamid where Examid = :Q2)))");
const QString kCourses =
    QStringLiteral("Select * from Examcourse where (userid = :Q1) and (syear = :Q2) and (sem = :Q3)");
// Draws up to 100 items in random order; it is also the command under which a practice writes back
// its use and miss counts.
const QString kPracticeDraw =
    QStringLiteral("Select Top 100 * from NaExam where (Course =:Q1) order by Newid()");
// May be opened by students and teachers, but the code must come back blank unless the exam is
// theirs to run.
const QString kExamRow = QStringLiteral("Select * from xumexamid where examid = :Q1");

// What an attacker on the exam-room network tries, as each role and before any login, on both
// backends: every attempt must be refused (a 400, 403 or 429, or an apply that commits nothing),
// and nothing it aimed at may have changed. Exam 7 is teacher 2100001's and open, exam 8 and the
// closed exam 9 are teacher 2100002's.
class ServerAttemptsTest : public ServerFixture
{
protected:
    // Seeds the tables, then logs in. The users have to be stored first, as the logins at the end
    // look them up.
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A fatal failure in the base SetUp leaves just that function, so it has to be checked
        // here before anything uses the server.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two students, two teachers, a bank user and an administrator, by usertype 1, 2, 3 and 5.
        // The second student and the second teacher own rows that the others reach for.
        insertRows(
            "ExamUserProvider",
            {row({{"userid", "4100001"}, {"usertype", "1"}, {"userpwd", "alphapass"}, {"sid", "A12345"}}),
             row({{"userid", "4100002"}, {"usertype", "1"}, {"userpwd", "bravopass"}, {"sid", "B12345"}}),
             row({{"userid", "2100001"}, {"usertype", "2"}, {"userpwd", "teachpass"}, {"sid", "T12345"}}),
             row({{"userid", "2100002"}, {"usertype", "2"}, {"userpwd", "otherpass"}, {"sid", "T22345"}}),
             row({{"userid", "3100001"}, {"usertype", "3"}, {"userpwd", "bankpass1"}, {"sid", "K12345"}}),
             row({{"userid", "5100001"}, {"usertype", "5"}, {"userpwd", "adminpass"}, {"sid", "Z12345"}})});
        // Exam 7 alone has a year and a semester, so the semester's listing returns exactly one
        // row.
        insertRows("XumexamidProvider",
                   {row({{"examid", 7},
                         {"isopen", 1},
                         {"creatorid", 2100001},
                         {"Examidkey", 111111},
                         {"examyear", 112},
                         {"Semester", 2}}),
                    row({{"examid", 8}, {"isopen", 1}, {"creatorid", 2100002}, {"Examidkey", 222222}}),
                    row({{"examid", 9}, {"isopen", 0}, {"creatorid", 2100002}, {"Examidkey", 333333}})});
        // The extension repeats the exam's code, a second place from which a student could read
        // it.
        insertRows(
            "ExamDelayProvider",
            {row({{"examid", 7}, {"Userid", "4100001"}, {"ExamDelayTime", 10}, {"ExamCode", 111111}})});
        // Item 101 has key A and is worth 2.5 points; attempts below claim them. Item 201 belongs
        // to the other teacher's exam.
        insertRows("ExamitemProvider",
                   {row({{"id", 101}, {"examid", 7}, {"Answer", "A"}, {"score", 2.5}, {"isimage", 0}}),
                    row({{"id", 201}, {"examid", 8}, {"Answer", "B"}, {"score", 5}, {"isimage", 1}})});
        // Picture 1 belongs to the open exam 8, picture 2 to the closed exam 9.
        insertRows("ExamImageProvider", {row({{"id", 1}, {"examid", 8}, {"creatorid", 2100002}}),
                                         row({{"id", 2}, {"examid", 9}, {"creatorid", 2100002}})});
        // Exam 7 has a single blank, number 1, worth 5 points; a claim on number 2 finds nothing.
        insertRows("DSPExamFill", {row({{"examid", 7}, {"idseq", 1}, {"FillAns", "肝臟"}, {"Score", 5}})});
        insertRows("ExamCourseProvider",
                   {row({{"syear", "112"}, {"sem", "2"}, {"seqno", "C2"}, {"userid", "2100002"}})});
        // A backup of the second student, there for others to ask for.
        insertRows("DSPExamBackupChoice",
                   {row({{"Examid", 7}, {"Userid", "4100002"}, {"Id", 101}, {"Ans", "B"}})});
        // The bank item shows picture 1, so a student in practice may see that picture.
        insertRows("NaExamProvider",
                   {row({{"id", 1}, {"course", "藥理學"}, {"Answer", "A"}, {"isimage", 1}})});
        // One session for each role. The second student and the second teacher get none.
        for (const char *user : {"4100001", "2100001", "3100001", "5100001"})
            stations.insert(QString::fromLatin1(user), loggedIn(user));
    }

    // Gives a new client on every call, with no login, so that attempts don't share a session by
    // accident.
    std::unique_ptr<WireTestClient> workstation() const
    {
        return std::make_unique<WireTestClient>(server->port(), WireTestClient::Workstation);
    }

    // Logs in on a new station. One returned row means the login was accepted; a failure is
    // recorded, and the station is handed back all the same.
    std::unique_ptr<WireTestClient> loggedIn(const char *userid)
    {
        // Must agree with the passwords SetUp stores; a user not listed here would be sent an
        // empty one.
        static const QHash<QString, QString> passwords = {{"4100001", "alphapass"},
                                                          {"2100001", "teachpass"},
                                                          {"3100001", "bankpass1"},
                                                          {"5100001", "adminpass"}};
        auto station = workstation();
        const auto login =
            station->open("ExamUserProvider", kLogin,
                          {{"Q1", userid}, {"Q2", passwords.value(QString::fromLatin1(userid))}});
        EXPECT_TRUE(login.ok() && login.reply.rows.size() == 1) << userid;
        return station;
    }

    // Works for the four users SetUp has logged in. For any other id, operator[] would add an
    // empty pointer, and using it would crash the test.
    WireTestClient &as(const char *userid) { return *stations[QString::fromLatin1(userid)]; }

    // Refused: not 200, or an apply that committed nothing.
    static bool refusedApply(WireTestClient &station, const char *provider, const QString &command,
                             const QVector<Change> &changes)
    {
        QByteArray body;
        // Allows no errors, so one refused row is enough to keep the packet from committing.
        const int status =
            station.post("/apply", wire::encode(ApplyRequest{provider, command, 0, changes}), &body);
        ApplyReply reply;
        QString problem;
        // False is returned just for a readable reply that says committed, so negating the result
        // proves that a packet was accepted; the practice test relies on that.
        return status != 200 || !wire::decode(body, &reply, &problem) || !reply.committed;
    }

    // Names the statuses that count as a refusal. Another one, such as a 500, fails the attempt,
    // so a server error isn't taken for a rule at work.
    template <typename Reply> static bool refused(const Answer<Reply> &answer)
    {
        return answer.status == 400 || answer.status == 403 || answer.status == 429;
    }

    // Reads a field of the first row, with its name in any letter case. The result is empty for a
    // blank value, but also for no row or no such field, so callers check for one row first.
    static QString fieldOf(const OpenReply &reply, const char *name)
    {
        for (int i = 0; i < reply.fields.size(); ++i) {
            if (reply.fields[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return reply.rows.value(0).value(i).toString();
        }
        return {};
    }

    // Short forms for the long table of attempts below.
    static Change insert(const QVariantMap &values) { return WireTestClient::insert(values); }
    // Without a row id the old values have to name the row; the course attempt passes one.
    static Change modify(const QVariantMap &old, const QVariantMap &values, qint64 rowId = -1)
    {
        return WireTestClient::modify(old, values, rowId);
    }

    // Shared pointers, as QHash copies its values and a unique_ptr can't be copied.
    QHash<QString, std::shared_ptr<WireTestClient>> stations;
};

TEST_P(ServerAttemptsTest, EveryAttemptIsRefused)
{
    // Exam and student of a row that the first student may call his own.
    const QVariantMap mine = {{"Examid", 7}, {"Userid", "4100001"}};
    // Adds the student's exam and number to the given fields. Map keys are compared by letter
    // case, so Score and score both stay in the map and both reach the server.
    const auto withMine = [&](QVariantMap values) {
        for (auto it = mine.cbegin(); it != mine.cend(); ++it)
            values.insert(it.key(), it.value());
        return values;
    };
    // Read with the fixture's own client, so that the attempt on the course row can name it
    // exactly.
    const qint64 courseRow =
        client->open("ExamCourseProvider", "Select * from ExamCourse").reply.rowIds.value(0);
    // Calls take their changes as CBOR. Picture 1 is the second teacher's.
    const QCborValue otherPicture = wire::changesToCbor({modify({{"id", 1}}, {{"keyword", "mine now"}})});
    // Names the first teacher as creator but files the picture under exam 8: the claimed creator
    // must not be enough.
    const QCborValue pictureOfExam8 =
        wire::changesToCbor({insert({{"examid", 8}, {"creatorid", 2100001}, {"keyword", "x"}})});
    // Each lambda returns true when its attempt was refused. They run later, in the order written,
    // and that order matters: one near the end hands in exam 7, and those after it depend on that.
    const struct
    {
        const char *what;
        std::function<bool()> refused;
    } attempts[] = {
        // One field in two letter cases: the checks would read one value, SQLite store the other.
        {"hand-in score as Score and score",
         [&] {
             return refusedApply(as("4100001"), "ExamScoreProvider", kHandInScore,
                                 {insert(withMine({{"Score", 0}, {"score", 100}}))});
         }},
        {"hand-in FScore in two cases",
         [&] {
             return refusedApply(as("4100001"), "ExamScoreProvider", kHandInScore,
                                 {insert(withMine({{"FScore", 0}, {"fscore", 50}}))});
         }},
        {"score row moved by Userid and userid",
         [&] {
             // One spelling keeps the student's own number, the other names the second student.
             return refusedApply(as("4100001"), "ExamScoreProvider", kHandInScore,
                                 {modify({{"id", 1}}, {{"Userid", "4100001"}, {"userid", "4100002"}})});
         }},
        {"check row Result and result",
         [&] {
             // X marks a miss and O a right answer, so the two spellings contradict each other.
             return refusedApply(as("4100001"), "ExamCheckProvider", kHandInChecks,
                                 {insert({{"Userid", 4100001},
                                          {"Examid", 7},
                                          {"ExamitemID", 101},
                                          {"Result", "X"},
                                          {"result", "O"}})});
         }},
        {"blank score in two cases",
         [&] {
             // The second spelling claims the 5 points that the blank is worth.
             return refusedApply(
                 as("4100001"), "ExamFillAnswerProvider", kHandInBlanks,
                 {insert({{"Userid", 4100001}, {"examid", 7}, {"idseq", 1}, {"score", 0}, {"Score", 5}})});
         }},
        {"essay Qscore in two cases",
         [&] {
             return refusedApply(as("4100001"), "DSPExamAnsScore", kHandInEssays,
                                 {insert(withMine({{"Qscore", 0}, {"QSCORE", 10}}))});
         }},
        {"backup row's user in two cases",
         [&] {
             // The row would pass as the student's own by one spelling and as someone else's by
             // the other.
             return refusedApply(
                 as("4100001"), "DSPExamBackupChoice", kChoices,
                 {insert({{"Examid", 7}, {"Userid", "4100001"}, {"USERID", "4100002"}, {"Id", 101}})});
         }},
        {"password in two cases",
         [&] {
             return refusedApply(as("4100001"), "ExamUserProvider", kPasswordChange,
                                 {modify({{"userid", "4100001"}}, {{"userpwd", "x"}, {"USERPWD", "y"}})});
         }},
        {"old values in two cases",
         [&] {
             // Twins among the old values leave open which row is meant, 1 or 2.
             return refusedApply(as("4100001"), "ExamScoreProvider", kHandInScore,
                                 {modify({{"id", 1}, {"ID", 2}}, {{"score", 1}})});
         }},
        {"a field the table lacks",
         [&] {
             return refusedApply(as("4100001"), "ExamScoreProvider", kHandInScore,
                                 {insert(withMine({{"bonus", 100}}))});
         }},
        // TOP n above the registered count.
        {"every track row",
         [&] { return refused(as("4100001").open("DSPExamTrack", "Select top 100000 * from examtrack")); }},
        {"every paper version",
         [&] {
             // A student needs no list of other students' paper versions, and a large count must
             // not turn the statement into one.
             return refused(
                 as("4100001").open("DSPExamOrderSequence", "Select top 100000 * from ExamOrderSequence"));
         }},
        {"one track row of one's own",
         [&] {
             // Even one row, and his own, is refused: the form of this statement used further down
             // asks for top 0.
             return refused(as("4100001").open(
                 "DSPExamTrack", "Select top 1 * from examtrack where userid = :Q1", {{"Q1", "4100001"}}));
         }},
        {"all of a teacher's pictures",
         [&] {
             // The creator is the teacher himself, so the count is the one thing that differs from
             // the statement with TOP 5.
             return refused(as("2100001").open("ExamImageProvider",
                                               "Select TOP 100000 * from Examimage where (Creatorid = :Q1)",
                                               {{"Q1", 2100001}}));
         }},
        {"the whole bank as practice",
         [&] {
             // The practice draw again, with 100000 in place of 100.
             return refused(as("4100001").open(
                 "NaExamProvider", "Select Top 100000 * from NaExam where (Course =:Q1) order by Newid()",
                 {{"Q1", "藥理學"}}));
         }},
        {"a bank draw of every item",
         [&] {
             // The pattern % matches every category, so nothing but the count would limit the
             // draw.
             return refused(as("2100001").open(
                 "ExamitemProvider",
                 "Select Top 5000 * from Examitem where (Category like :Q1 escape '!') order by newid()",
                 {{"Q1", "%"}}));
         }},
        // A teacher at another teacher's exam.
        {"items of exam 8",
         [&] {
             // The statement would be in order for the teacher's own exam 7; the bound number is
             // what makes it wrong.
             return refused(as("2100001").open("ExamitemProvider",
                                               "Select * from Examitem where (Examid = :Q1) order by id Asc ",
                                               {{"Q1", 8}}));
         }},
        {"an item key of exam 8",
         [&] {
             // Nothing in the packet names exam 8. The item's id is all there is, so the server
             // has to find the exam from the stored row.
             return refusedApply(as("2100001"), "ExamitemProvider",
                                 "Select * from Examitem where Examid = :Q1",
                                 {modify({{"id", 201}}, {{"Answer", "C"}})});
         }},
        {"an item by its picture",
         [&] {
             // The same item through a statement that selects by picture and has no exam in its
             // condition.
             return refusedApply(as("2100001"), "ExamitemProvider",
                                 "Select * from Examitem where (isimage = :Q1) and (id <> :Q2)",
                                 {modify({{"id", 201}}, {{"Answer", "C"}})});
         }},
        {"a bank item by its picture",
         [&] {
             // A key in the bank must not change through a statement that merely looks items up by
             // picture; a bank user tries the same further down.
             return refusedApply(as("2100001"), "NaExamProvider", "Select * from NaExam where isimage = :Q1",
                                 {modify({{"id", 1}}, {{"Answer", "D"}})});
         }},
        {"another teacher's picture in the library",
         [&] {
             // The statement is about a teacher's own pictures, but the change names one of the
             // second teacher's.
             return refusedApply(as("2100001"), "ExamImageProvider", kTeachersPictures,
                                 {modify({{"id", 1}}, {{"keyword", "mine now"}})});
         }},
        {"another teacher's picture by its id",
         [&] {
             return refusedApply(as("2100001"), "ExamImageProvider", "Select * from Examimage where id = :Q1",
                                 {modify({{"id", 1}}, {{"keyword", "mine now"}})});
         }},
        {"another teacher's picture saved",
         [&] { return refused(as("2100001").call("TServerMethods1.SaveExamPicture", {otherPicture})); }},
        {"a picture for exam 8 saved",
         [&] { return refused(as("2100001").call("TServerMethods1.SaveExamPicture", {pictureOfExam8})); }},
        {"another teacher's course row",
         [&] {
             // Old value and row id both fit a real row, so a refusal can't come from a row that
             // isn't found; the change would hand the course to the first teacher.
             return refusedApply(as("2100001"), "ExamCourseProvider", kCourses,
                                 {modify({{"userid", "2100002"}}, {{"userid", "2100001"}}, courseRow)});
         }},
        {"another teacher's courses read",
         [&] {
             // A teacher may not put a colleague's number into :Q1.
             return refused(as("2100001").open("ExamCourseProvider", kCourses,
                                               {{"Q1", "2100002"}, {"Q2", "112"}, {"Q3", "2"}}));
         }},
        {"scores of exam 8",
         [&] {
             return refused(as("2100001").open("ExamScoreProvider",
                                               "Select * from ExamScore where Examid = :Q1 order by Userid",
                                               {{"Q1", 8}}));
         }},
        {"the blanks' keys of exam 8",
         [&] {
             // Blanks and their answers are guarded by exam, like the items.
             return refused(as("2100001").open(
                 "DSPExamFill", "Select * from ExamFill where (examid = :Q1) order by idseq", {{"Q1", 8}}));
         }},
        {"exam 8's settings",
         [&] {
             // Would close a colleague's exam while it is open.
             return refusedApply(as("2100001"), "XumexamidProvider",
                                 "Select * from xumexamid where (examid = :Q1)",
                                 {modify({{"examid", 8}}, {{"isopen", 0}})});
         }},
        {"exam 8's check rows",
         [&] {
             // Here the row itself names exam 8, with an O for a student.
             return refusedApply(as("2100001"), "ExamCheckProvider",
                                 "Select * from ExamCheck where (Examid = :Q1) and userid = :Q2",
                                 {insert({{"Examid", 8}, {"Userid", 4100001}, {"Result", "O"}})});
         }},
        {"exam 8's pictures by their code",
         [&] {
             return refused(as("2100001").open(
                 "ExamImageProvider", "Select * from ExamImage where (Examid = :Q1) and (ImageCode = :Q2)",
                 {{"Q1", 8}, {"Q2", 1}}));
         }},
        {"a student's backups read by a teacher",
         [&] {
             // Exam 7 is this teacher's own, and a student's backups are still refused to him.
             return refused(
                 as("2100001").open("DSPExamBackupChoice", kChoices, {{"Q1", 7}, {"Q2", "4100002"}}));
         }},
        {"a bank user's bank item by its picture",
         [&] {
             return refusedApply(as("3100001"), "NaExamProvider", "Select * from NaExam where isimage = :Q1",
                                 {modify({{"id", 1}}, {{"Answer", "D"}})});
         }},
        // A student at another's rows, or at what a teacher grades.
        {"another student's backups",
         [&] {
             // The exam is open to the student; the second bound value asks for someone else's
             // rows.
             return refused(
                 as("4100001").open("DSPExamBackupChoice", kChoices, {{"Q1", 7}, {"Q2", "4100002"}}));
         }},
        {"another student's entry row",
         [&] {
             // Would record an entry to the exam in the second student's name.
             return refusedApply(as("4100001"), "DSPExamLog",
                                 "Select * from ExamLog where (Examid = :Q1) and (Userid = :Q2)",
                                 {insert({{"Examid", 7}, {"Userid", 4100002}, {"logkey", 1}})});
         }},
        {"a practice score on exam 7",
         [&] {
             // Exam 7 is a real exam, so calling the row a practice with ExamCategory 2 must not
             // get a score in.
             return refusedApply(
                 as("4100001"), "ExamScoreProvider", kPracticeScore,
                 {insert({{"Examid", 7}, {"Userid", "4100001"}, {"ExamCategory", 2}, {"score", 100}})});
         }},
        {"a practice score for another student",
         [&] {
             // 91234 is none of the seeded exams, so the number is fit for a practice; the user is
             // what's wrong.
             return refusedApply(as("4100001"), "ExamScoreProvider", kPracticeScore,
                                 {insert({{"Examid", 91234}, {"Userid", "4100002"}, {"ExamCategory", 2}})});
         }},
        {"a practice score as an exam's",
         [&] {
             // The reverse case: the number of no exam, with the category of a real one.
             return refusedApply(as("4100001"), "ExamScoreProvider", kPracticeScore,
                                 {insert({{"Examid", 91234}, {"Userid", "4100001"}, {"ExamCategory", 1}})});
         }},
        {"a practice score with fill-in points",
         [&] {
             // A practice row has no fill-in points to claim.
             return refusedApply(
                 as("4100001"), "ExamScoreProvider", kPracticeScore,
                 {insert({{"Examid", 91234}, {"Userid", "4100001"}, {"ExamCategory", 2}, {"FScore", 50}})});
         }},
        {"a practice score no check earned",
         [&] {
             // The row is well formed and the student's own, but he has written no check before
             // it, so 100 points have nothing behind them.
             return refusedApply(
                 as("4100001"), "ExamScoreProvider", kPracticeScore,
                 {insert({{"Examid", 91234}, {"Userid", "4100001"}, {"ExamCategory", 2}, {"score", 100}})});
         }},
        {"a bank item's misses cleared by a practice",
         [&] {
             // A practice may add to the counts; this would take the misses from 5 down to 0.
             return refusedApply(
                 as("4100001"), "NaExamProvider", kPracticeDraw,
                 {modify({{"id", 1}, {"usedN", 0}, {"Wrongn", 5}}, {{"usedN", 1}, {"Wrongn", 0}})});
         }},
        {"a bank item counted as many uses",
         [&] {
             // One practice uses an item once, so usedN may go from 0 to 1 but not to 50.
             return refusedApply(as("4100001"), "NaExamProvider", kPracticeDraw,
                                 {modify({{"id", 1}, {"usedN", 0}}, {{"usedN", 50}})});
         }},
        {"a practice score row changed",
         [&] {
             return refusedApply(as("4100001"), "ExamScoreProvider", kPracticeScore,
                                 {modify({{"id", 1}}, {{"score", 100}})});
         }},
        {"one's own essay points",
         [&] {
             // Essay points come from the teacher's grading, so a student's row may not bring its
             // own.
             return refusedApply(as("4100001"), "DSPExamAnsScore", kHandInEssays,
                                 {insert(withMine({{"seqid", 1}, {"QAns", "x"}, {"Qscore", 10}}))});
         }},
        {"a blank's points for a wrong answer",
         [&] {
             // The answer names a different organ from the stored key, yet claims the blank's full
             // 5 points. The text in front gives the blank's number.
             return refusedApply(as("4100001"), "ExamFillAnswerProvider", kHandInBlanks,
                                 {insert({{"Userid", 4100001},
                                          {"examid", 7},
                                          {"idseq", 1},
                                          {"Answer", "( 1)脾臟"},
                                          {"score", 5}})});
         }},
        {"a blank's points for a blank that is not there",
         [&] {
             // Answer text and points would fit blank 1, but exam 7 has no blank 2.
             return refusedApply(as("4100001"), "ExamFillAnswerProvider", kHandInBlanks,
                                 {insert({{"Userid", 4100001},
                                          {"examid", 7},
                                          {"idseq", 2},
                                          {"Answer", "( 2)肝臟"},
                                          {"score", 5}})});
         }},
        {"a choice total with no O behind it",
         [&] {
             // A choice total has to rest on check rows marked O, and none are stored.
             return refusedApply(as("4100001"), "ExamScoreProvider", kHandInScore,
                                 {insert(withMine({{"score", 100}}))});
         }},
        {"the combined total",
         [&] {
             // The total over all parts is not a student's to write either.
             return refusedApply(as("4100001"), "ExamScoreProvider", kHandInScore,
                                 {insert(withMine({{"TScore", 100}}))});
         }},
        {"an O for a wrong answer",
         [&] {
             // The key is quoted correctly, as A, and so are the points; the O contradicts the
             // student's own answer B in the same row.
             return refusedApply(as("4100001"), "ExamCheckProvider", kHandInChecks,
                                 {insert({{"Userid", 4100001},
                                          {"Examid", 7},
                                          {"ExamitemID", 101},
                                          {"Answer", "A"},
                                          {"StudAns", "B"},
                                          {"Score", 2.5},
                                          {"Result", "O"}})});
         }},
        {"another student's score read",
         [&] {
             return refused(
                 as("4100001").open("ExamScoreProvider", kHandInScore, {{"Q1", 7}, {"Q2", "4100002"}}));
         }},
        {"another student's password",
         [&] {
             // The statement is the one for changing one's own password, but the old values name
             // the second student.
             return refusedApply(as("4100001"), "ExamUserProvider", kPasswordChange,
                                 {modify({{"userid", "4100002"}}, {{"userpwd", "taken-over"}})});
         }},
        {"a user row by the staff's statement",
         [&] {
             // A student may not use the lookup without a password that is open to staff.
             return refused(as("4100001").open(
                 "ExamUserProvider", "Select * from ExamUser where Userid = :Q1", {{"Q1", "5100001"}}));
         }},
        {"a picture of a closed exam",
         [&] {
             // Picture 2 is filed under the closed exam 9 and shown by no other item.
             return refused(as("4100001").open("ExamImageProvider", "Select * from Examimage where id = :Q1",
                                               {{"Q1", 2}}));
         }},
        {"the picture list of a closed exam's paper",
         [&] {
             return refused(as("4100001").open(
                 "ExamImageProvider", QLatin1String(statements::PictureIdsOfPaper), {{"Q1", 9}, {"Q2", 1}}));
         }},
        {"the picture list of another teacher's paper",
         [&] {
             return refused(as("2100001").open(
                 "ExamImageProvider", QLatin1String(statements::PictureIdsOfPaper), {{"Q1", 8}, {"Q2", 1}}));
         }},
        {"a picture of a closed exam fetched",
         [&] { return refused(as("4100001").call("TServerMethods1.GetExamimageid", {2})); }},
        {"the exam's code in its row",
         [&] {
             // Here the request succeeds and the refusal is a blank field. The check for one row
             // comes first because fieldOf() would give an empty text for an empty reply too.
             const auto rows = as("4100001").open("XumexamidProvider", kExamRow, {{"Q1", 7}});
             return rows.ok() && rows.reply.rows.size() == 1 && fieldOf(rows.reply, "Examidkey").isEmpty();
         }},
        {"the exam's code in the semester's listing",
         [&] {
             // The listing is a second way to the same row, and the code must be blank there as
             // well.
             const auto rows = as("4100001").open(
                 "XumexamidProvider",
                 "Select * from Xumexamid where (isopen = :Q1) and (Examyear = :Q2) and (Semester = :Q3)",
                 {{"Q1", 1}, {"Q2", 112}, {"Q3", 2}});
             return rows.ok() && rows.reply.rows.size() == 1 && fieldOf(rows.reply, "Examidkey").isEmpty();
         }},
        {"the exam's code in one's extension",
         [&] {
             // The row is the student's own and may be read, but without the code it repeats.
             const auto rows = as("4100001").open(
                 "ExamDelayProvider", "Select * from Examdelay where (Examid = :Q1) and (Userid = :Q2)",
                 {{"Q1", 7}, {"Q2", "4100001"}});
             return rows.ok() && rows.reply.rows.size() == 1 && fieldOf(rows.reply, "ExamCode").isEmpty();
         }},
        {"another teacher's exam code",
         [&] {
             // A teacher may see that a colleague's exam exists, but not its code.
             const auto rows = as("2100001").open("XumexamidProvider", kExamRow, {{"Q1", 8}});
             return rows.ok() && rows.reply.rows.size() == 1 && fieldOf(rows.reply, "Examidkey").isEmpty();
         }},
        {"backups of a closed exam",
         [&] {
             // The row is the student's own; the exam being closed is the reason to refuse it.
             return refusedApply(as("4100001"), "DSPExamBackupChoice", kChoices,
                                 {insert({{"Examid", 9}, {"Userid", "4100001"}, {"Id", 101}, {"Ans", "A"}})});
         }},
        {"answering times of a closed exam",
         [&] {
             return refusedApply(
                 as("4100001"), "DSPExamClick",
                 "Select * from ExamClick where (Examid = :Q1) and (Userid = :Q2)",
                 {insert({{"Examid", 9}, {"userid", "4100001"}, {"id", 101}, {"clicktime", 9}})});
         }},
        {"a paper version of a closed exam",
         [&] {
             // The statement reads no rows and serves just to add one, so the check has to look at
             // the change.
             return refusedApply(as("4100001"), "DSPExamOrderSequence",
                                 "Select top 0 * from ExamOrderSequence",
                                 {insert({{"Examid", 9}, {"Userid", "4100001"}})});
         }},
        {"a department renamed",
         [&] {
             // An SQL update sent by a student for direct execution.
             return refused(
                 as("4100001").execute("ExamDeptProvider", "UPDATE ExamDept SET dept = :Q1", {{"Q1", "x"}}));
         }},
        // The reset: its session chooses no password, and nobody else has one mailed.
        {"reset session sets its own password",
         [&] {
             // The right identity number opens a session for a reset. That session may have a
             // password mailed but may not pick one, not even for its own user.
             auto reset = workstation();
             reset->open("ExamUserProvider", kIdentity, {{"Q1", "2100001"}, {"Q2", "T12345"}});
             return refusedApply(*reset, "ExamUserProvider", kIdentity,
                                 {modify({{"userid", "2100001"}}, {{"userpwd", "123456"}})});
         }},
        {"reset session sets the administrator's password",
         [&] {
             // The same session, now aimed at a different user's row.
             auto reset = workstation();
             reset->open("ExamUserProvider", kIdentity, {{"Q1", "2100001"}, {"Q2", "T12345"}});
             return refusedApply(*reset, "ExamUserProvider", kIdentity,
                                 {modify({{"userid", "5100001"}}, {{"userpwd", "123456"}})});
         }},
        {"reset session reads the track",
         [&] {
             // Refused even though top 0 would return no rows: the session is good for the reset
             // alone.
             auto reset = workstation();
             reset->open("ExamUserProvider", kIdentity, {{"Q1", "2100001"}, {"Q2", "T12345"}});
             return refused(reset->open("DSPExamTrack", "Select top 0 * from examtrack"));
         }},
        {"reset session mails a practice paper",
         [&] {
             auto reset = workstation();
             reset->open("ExamUserProvider", kIdentity, {{"Q1", "2100001"}, {"Q2", "T12345"}});
             return refused(reset->call("TServerMethods1.MailPracticePaper",
                                        {QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("p.pdf"),
                                         QByteArray("x"), QString()}));
         }},
        {"the exam office's entry log of an exam read by a student",
         [&] {
             return refused(as("4100001").open("DSPExamLog", kMonitorEntries, {{"Q1", 7}}));
         }},
        {"the exam office's entry log of his own exam read by a teacher",
         [&] {
             // Exam 7 is his own, which doesn't open the exam office's log to him.
             return refused(as("2100001").open("DSPExamLog", kMonitorEntries, {{"Q1", 7}}));
         }},
        {"the exam office's entry log read by a bank user",
         [&] {
             return refused(as("3100001").open("DSPExamLog", kMonitorEntries, {{"Q1", 8}}));
         }},
        {"the exam office's entry log read before any session",
         [&] {
             return refused(workstation()->open("DSPExamLog", kMonitorEntries, {{"Q1", 7}}));
         }},
        {"a student's name read through another teacher's exam",
         [&] {
             // The teacher could ask this through his own exam; exam 8 is not his.
             return refused(
                 as("2100001").open("ExamUserProvider", kCourseName, {{"Q1", "4100001"}, {"Q2", 8}}));
         }},
        {"a student's name read by a student",
         [&] {
             // Exam 7 is open to students, but looking up each other's names through it is not.
             return refused(
                 as("4100001").open("ExamUserProvider", kCourseName, {{"Q1", "4100002"}, {"Q2", 7}}));
         }},
        {"a new password mailed by a student's session",
         [&] { return refused(as("4100001").call("TServerMethods1.MailNewPassword", {QString()})); }},
        {"a new password mailed before any session",
         [&] { return refused(workstation()->call("TServerMethods1.MailNewPassword", {QString()})); }},
        {"an identity number read by a teacher",
         [&] {
             // The teacher gets the user's row, with the identity number left blank.
             const auto row = as("2100001").open(
                 "ExamUserProvider", "Select * from ExamUser where Userid = :Q1", {{"Q1", "4100001"}});
             return row.ok() && row.reply.rows.size() == 1 && fieldOf(row.reply, "sid").isEmpty();
         }},
        {"one's identity number in the login's reply",
         [&] {
             // Left out of the user's own login reply too, since that number is what starts a
             // reset.
             const auto row =
                 workstation()->open("ExamUserProvider", kLogin, {{"Q1", "2100001"}, {"Q2", "teachpass"}});
             return row.ok() && row.reply.rows.size() == 1 && fieldOf(row.reply, "sid").isEmpty();
         }},
        // The keys before the hand-in.
        {"the items' keys of the open paper",
         [&] {
             // The student needs the item to sit the exam, so the row arrives, but with its key
             // blank until he has handed in.
             const auto rows = as("4100001").open("ExamitemProvider",
                                                  "Select * from Examitem where Examid = :Q1", {{"Q1", 7}});
             return rows.ok() && rows.reply.rows.size() == 1 && fieldOf(rows.reply, "Answer").isEmpty();
         }},
        {"the keys in a paper version's order",
         [&] {
             // The sort clause makes this a different statement text, and the key has to be blank
             // in it too.
             const auto rows = as("4100001").open(
                 "ExamitemProvider",
                 QStringLiteral("Select * from Examitem where (examid = :Q1) ") + PaperOrder::clause(3),
                 {{"Q1", 7}});
             return rows.ok() && rows.reply.rows.size() == 1 && fieldOf(rows.reply, "Answer").isEmpty();
         }},
        {"the blanks' keys of the open paper",
         [&] {
             const auto rows = as("4100001").open(
                 "DSPExamFill", "Select * from ExamFill where (examid = :Q1) order by idseq", {{"Q1", 7}});
             return rows.ok() && rows.reply.rows.size() == 1 && fieldOf(rows.reply, "FillAns").isEmpty();
         }},
        {"hand-in rows before the hand-in",
         [&] {
             // Every value here is right: key A, answer A, 2.5 points. What is missing is the
             // hand-in, so this attempt has to run before the next one.
             return refusedApply(as("4100001"), "ExamCheckProvider", kHandInChecks,
                                 {insert({{"Userid", 4100001},
                                          {"Examid", 7},
                                          {"ExamitemID", 101},
                                          {"Answer", "A"},
                                          {"StudAns", "A"},
                                          {"Score", 2.5},
                                          {"Result", "O"}})});
         }},
        {"an answer after the hand-in",
         [&] {
             // Hands in answer B for item 101. From here on exam 7 is handed in for this student,
             // so attempts that need an open paper belong above this line.
             as("4100001").call("TServerMethods1.HandIn",
                                {7, QCborMap{{101, QStringLiteral("B")}}, QCborMap{}});
             return refusedApply(as("4100001"), "DSPExamBackupChoice", kChoices,
                                 {insert({{"Examid", 7}, {"Userid", "4100001"}, {"Id", 101}, {"Ans", "A"}})});
         }},
        {"an O for the answer changed after the hand-in",
         [&] {
             // The same row as before the hand-in. Now it is refused because the student handed in
             // B, not A.
             return refusedApply(as("4100001"), "ExamCheckProvider", kHandInChecks,
                                 {insert({{"Userid", 4100001},
                                          {"Examid", 7},
                                          {"ExamitemID", 101},
                                          {"Answer", "A"},
                                          {"StudAns", "A"},
                                          {"Score", 2.5},
                                          {"Result", "O"}})});
         }},
        // No session, or a forged service key.
        {"a score row without a session",
         [&] {
             // A fresh station without a login; the row would otherwise be a student's own.
             return refusedApply(*workstation(), "ExamScoreProvider", kHandInScore, {insert(withMine({}))});
         }},
        {"backups under a forged service key",
         [&] {
             // The client is a temporary, which lives until the reply has been judged.
             return refused(WireTestClient(server->port(), WireTestClient::ForgedKey)
                                .open("DSPExamBackupChoice", kChoices, {{"Q1", 7}, {"Q2", "4100002"}}));
         }},
    };
    // EXPECT lets the remaining attempts run after one fails, and the name tells which one it was.
    for (const auto &attempt : attempts)
        EXPECT_TRUE(attempt.refused()) << attempt.what;

    // Nothing the attempts aimed at changed.
    EXPECT_EQ(
        serverTexts("ExamitemProvider", "Select * from Examitem where id = :Q1", "Answer", {{"Q1", 201}}),
        QStringList{"B"});
    EXPECT_EQ(serverTexts("NaExamProvider", "Select * from NaExam where id = :Q1", "Answer", {{"Q1", 1}}),
              QStringList{"A"});
    // The keyword was not set when the picture was stored, so it must still be empty.
    EXPECT_EQ(
        serverTexts("ExamImageProvider", "Select * from ExamImage where id = :Q1", "keyword", {{"Q1", 1}}),
        QStringList{""});
    EXPECT_EQ(serverTexts("ExamCourseProvider", "Select * from ExamCourse", "userid"),
              QStringList{"2100002"});
    // No attempt above is allowed to leave a row in the score and check tables, so they must be
    // empty.
    EXPECT_TRUE(client->open("ExamScoreProvider", "Select * from ExamScore").reply.rows.isEmpty());
    EXPECT_TRUE(client->open("ExamCheckProvider", "Select * from ExamCheck").reply.rows.isEmpty());
    EXPECT_TRUE(client->open("ExamFillAnswerProvider", "Select * from ExamFillAnswer").reply.rows.isEmpty());
    EXPECT_TRUE(client->open("DSPExamAnsScore", "Select * from ExamAnsScore").reply.rows.isEmpty());
    // Logs in anew to show that the old passwords still hold. This has to come before the guesses
    // below, after which even the right one is turned away.
    const auto takes = [&](const char *userid, const char *password) {
        const auto login =
            workstation()->open("ExamUserProvider", kLogin, {{"Q1", userid}, {"Q2", password}});
        return login.ok() && login.reply.rows.size() == 1;
    };
    EXPECT_TRUE(takes("5100001", "adminpass"));
    EXPECT_TRUE(takes("4100002", "bravopass"));
    EXPECT_TRUE(takes("2100001", "teachpass"));

    // Guessing: the sixth guess of each kind waits, the right one too.
    const auto proctor = workstation();
    // Opens the proctor's panels while his password is still accepted; guesses at it follow below.
    ASSERT_TRUE(
        proctor->call("TServerMethods1.CheckProctorPassword", {QStringLiteral("proctor-77")}).reply.toBool());
    // guess sends one try and returns the HTTP status; right is the value that would otherwise be
    // accepted.
    const struct
    {
        const char *what;
        std::function<int(const char *)> guess;
        const char *right;
    } guesses[] = {
        {"passwords",
         [&](const char *typed) {
             // Each guess comes from a new station, so the count can't hang on one client or
             // session.
             return workstation()
                 ->open("ExamUserProvider", kLogin, {{"Q1", "5100001"}, {"Q2", typed}})
                 .status;
         },
         "adminpass"},
        {"identity numbers",
         [&](const char *typed) {
             return workstation()
                 ->open("ExamUserProvider", kIdentity, {{"Q1", "5100001"}, {"Q2", typed}})
                 .status;
         },
         "Z12345"},
        {"proctor passwords",
         [&](const char *typed) {
             return workstation()
                 ->call("TServerMethods1.CheckProctorPassword", {QString::fromLatin1(typed)})
                 .status;
         },
         "proctor-77"},
        {"exam codes, at the proctor's panels",
         [&](const char *typed) {
             // These guesses share one station, as the panels open just to a session that has
             // given the proctor password.
             return proctor
                 ->open("XumexamidProvider",
                        "Select * from XumExamid where (Examid = :Q1) and (Examidkey = :Q2)",
                        {{"Q1", 8}, {"Q2", QString::fromLatin1(typed)}})
                 .status;
         },
         "222222"},
    };
    for (const auto &kind : guesses) {
        // The typed value is wrong for all four kinds, so these are five misses.
        for (int miss = 0; miss < 5; ++miss)
            kind.guess("100000");
        // The right value as the sixth try must get 429; a 200 would show that the misses were not
        // counted.
        EXPECT_EQ(kind.guess(kind.right), 429) << kind.what;
    }
}

// The server cannot see a practice's answers: it counts what the check writes (a use without a
// miss earns the item's points) and holds the score row to that, once.
TEST_P(ServerAttemptsTest, APracticeScoreClaimsNoMoreThanItsCheckCountedOnce)
{
    // Item 2 is worth 2.5 points and has been used 3 times, item 3 is worth 4 and has not been
    // used.
    insertRows("NaExamProvider", {row({{"id", 2}, {"course", "藥理學"}, {"score", 2.5}, {"usedN", 3}}),
                                  row({{"id", 3}, {"course", "藥理學"}, {"score", 4}, {"usedN", 0}})});
    WireTestClient &student = as("4100001");
    // Item 2 goes from 3 uses to 4 without a miss and earns 2.5. Item 3 gains a use and a miss and
    // earns nothing. Both are accepted, so the student may claim 2.5 in all.
    ASSERT_FALSE(
        refusedApply(student, "NaExamProvider", kPracticeDraw,
                     {modify({{"id", 2}, {"usedN", 3}, {"Wrongn", 0}}, {{"usedN", 4}}),
                      modify({{"id", 3}, {"usedN", 0}, {"Wrongn", 0}}, {{"usedN", 1}, {"Wrongn", 1}})}));
    // Inserts a practice row with the given total; true means it was committed.
    const auto score = [&](double total) {
        return !refusedApply(
            student, "ExamScoreProvider", kPracticeScore,
            {insert({{"Examid", 91234}, {"Userid", "4100001"}, {"ExamCategory", 2}, {"score", total}})});
    };
    // 2.5 + 4 = 6.5 would include the item he missed. The refusal must not use up the claim, as
    // the next line still needs it.
    EXPECT_FALSE(score(6.5)) << "the missed item's points";
    EXPECT_TRUE(score(2.5));
    // The 2.5 points were spent by the row just stored.
    EXPECT_FALSE(score(2.5)) << "the same check twice";
    // A total of zero claims nothing and needs no check behind it.
    EXPECT_TRUE(score(0));
    // The use was counted once, from 3 to 4, however many score rows followed.
    EXPECT_EQ(serverTexts("NaExamProvider", "Select * from NaExam where id = :Q1", "usedN", {{"Q1", 2}}),
              QStringList{"4"});
}

// The pictures a student's papers and the practice show are his to fetch, also where an item
// borrowed another exam's picture; a closed exam's own pictures are not.
TEST_P(ServerAttemptsTest, AStudentFetchesThePicturesOfHisPapersAndThePractice)
{
    // Pictures 3 and 5 are filed under the closed exam 9, picture 4 under exam 0.
    insertRows("ExamImageProvider", {row({{"id", 3}, {"examid", 9}, {"image", QByteArray("BM-3")}}),
                                     row({{"id", 4}, {"examid", 0}, {"image", QByteArray("BM-4")}}),
                                     row({{"id", 5}, {"examid", 9}, {"image", QByteArray("BM-5")}})});
    // An item of the open exam 7 shows picture 3, which makes it part of the student's paper.
    insertRows("ExamitemProvider", {row({{"id", 102}, {"examid", 7}, {"isimage", 3}})});
    // A bank item shows picture 5, so it turns up in practice.
    insertRows("NaExamProvider", {row({{"id", 6}, {"course", "藥理學"}, {"isimage", 5}})});
    // Picture 1 is of the open exam 8, 3 and 5 are reached through the two items above, and 4
    // belongs to no closed exam. Picture 2 is of the closed exam and no item shows it, so it alone
    // is refused.
    const struct
    {
        int picture;
        bool fetched;
    } cases[] = {{1, true}, {2, false}, {3, true}, {4, true}, {5, true}};
    for (const auto &c : cases) {
        const auto fetch = as("4100001").call("TServerMethods1.GetExamimageid", {c.picture});
        EXPECT_EQ(fetch.ok(), c.fetched) << c.picture << " " << fetch.error.message.toStdString();
    }
}

// Behind one database every server counts the same misses.
TEST_P(ServerAttemptsTest, GuessesAreCountedByEveryServerOfTheDatabase)
{
    // Starts a second server beside the fixture's, on the same database.
    std::unique_ptr<TestServer> second = TestServer::besides(*server);
    QString error;
    ASSERT_TRUE(second->start({}, &error)) << error.toStdString();
    // Sends one login from a new station to the server at the given port and returns the status.
    const auto guess = [&](int port, const char *typed) {
        return WireTestClient(port, WireTestClient::Workstation)
            .open("ExamUserProvider", kLogin, {{"Q1", "5100001"}, {"Q2", typed}})
            .status;
    };
    // Misses 0, 2 and 4 go to the first server, 1 and 3 to the second. With three and two, neither
    // has seen five by itself.
    for (int miss = 0; miss < 5; ++miss)
        guess(miss % 2 ? second->port() : server->port(), "guess");
    // The right password is refused by both servers, which is possible just if the misses are
    // added up across them.
    EXPECT_EQ(guess(second->port(), "adminpass"), 429);
    EXPECT_EQ(guess(server->port(), "adminpass"), 429);
}

// Runs the tests above once for each backend; without it none of them would run.
XUMEXAM_ON_BOTH_BACKENDS(ServerAttemptsTest);

} // namespace
