/*
 * Seeds a database with the demo command and reads it back through the client connection, to check
 * that the seeded exams, scores and accounts fit the server's clock and the statements the
 * client's forms send. Each test begins with seedDemoAt, which starts the server, runs the command
 * and fills demoOutput and serverNow. Time windows are then computed from serverNow, accounts are
 * parsed from demoOutput, and exam ids come from a listing and feed the later queries. The tests
 * have to look for a skip or a fatal failure right after seedDemoAt, because neither ends the
 * calling function.
 */
#include "AcademicYear.h"
#include "PasswordSubstitution.h"
#include "ServerFixture.h"
#include "WireValue.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// A demo account as the command prints it.
struct Account
{
    QString id;
    int role = 0;
    QString password;
};

// Lines that do not fit the pattern are skipped without a report, so headings and other text may
// surround the accounts. A changed column layout therefore shows up as missing accounts, not as an
// error here.
QVector<Account> printedAccounts(const QString &output)
{
    // MultilineOption lets ^ match at the start of each line; without it only the first line of
    // the output could match. The id, the role and the password are captured, and .{13} steps over
    // a column of exactly 13 characters. Two spaces, 4100001, two spaces, 1, a space, the 13
    // characters, two spaces, abcdef and two more spaces give id 4100001, role 1 and password
    // abcdef.
    const QRegularExpression line(QStringLiteral("^  (\\d+)  ([1-5]) .{13}  (\\S+)  "),
                                  QRegularExpression::MultilineOption);
    QVector<Account> accounts;
    for (auto it = line.globalMatch(output); it.hasNext();) {
        const auto match = it.next();
        accounts << Account{match.captured(1), match.captured(2).toInt(), match.captured(3)};
    }
    return accounts;
}

class ServerDemoTest : public ServerFixture
{
protected:
    // Replaces the base set-up so that no server runs before seedDemoAt starts one with the clock
    // the test has chosen.
    void SetUp() override {}

    // A server whose clock reads start, on a database the demo seeded with the same clock.
    void seedDemoAt(const char *start)
    {
        startServer({"--clock-start", start});
        // A skip or failed assertion inside startServer returns only from startServer, so it has
        // to be looked for here before server and client are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The command is a run of its own and gets the same start as the server. With another
        // clock the exams would lie around a different hour and miss the windows the tests
        // compute.
        ASSERT_EQ(server->runCommand({"demo", "--clock-start", start}, &demoOutput), 0)
            << demoOutput.toStdString();
        // The time is asked of the server after the seeding rather than parsed from start, so the
        // windows are measured from what its clock reads by then.
        const auto time = client->call(QStringLiteral("TServerMethods1.GetServerTime"),
                                       {QCborValue(QDateTime::currentDateTime())});
        ASSERT_TRUE(time.ok()) << time.error.message.toStdString();
        serverNow = wallClock(time.reply.toDateTime());
    }

    // Reports a failed request together with its command but does not stop the test. The reply is
    // returned either way, so a caller that depends on rows has to check their number itself.
    OpenReply open(const char *provider, const char *command, const QVector<Param> &params = {})
    {
        const auto answer = client->open(QString::fromLatin1(provider), QString::fromUtf8(command), params);
        EXPECT_TRUE(answer.ok()) << command << ": " << answer.error.message.toStdString();
        return answer.reply;
    }

    // Finds the column by name, ignoring case, and reads the cell with value(), which gives an
    // invalid QVariant instead of going out of bounds. A missing column is reported as a failure,
    // but a missing row is not: it silently reads as 0 or as empty text.
    static QVariant field(const OpenReply &reply, int row, const char *name)
    {
        for (int i = 0; i < reply.fields.size(); ++i) {
            if (reply.fields[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return reply.rows.value(row).value(i);
        }
        ADD_FAILURE() << "no field " << name;
        return QVariant();
    }

    QString demoOutput;
    QDateTime serverNow;
};

TEST_P(ServerDemoTest, TheOpenExamIsInTheStudentsListingNow)
{
    // Morning of the first semester, and late on an evening of the second.
    for (const char *start : {"2024-10-15T09:00:00", "2025-03-03T23:40:00"}) {
        SCOPED_TRACE(start);
        // The demo command exits with an error on a database that is already seeded, as the
        // accounts test below checks, so each pass needs startServer to provide an unseeded one.
        seedDemoAt(start);
        if (IsSkipped() || HasFatalFailure())
            return;
        // Taken from the server's date, so the same statements serve both passes although the
        // semester differs.
        const AcademicYear year = AcademicYear::of(serverNow.date());

        // The consent form's statement for students: open, this semester, from 30 minutes ago
        // to an hour ahead.
        const OpenReply listed = open("XumexamidProvider",
                                      "Select * from Xumexamid where (isopen = :Q1) and (Examyear = :Q2) and "
                                      "(Semester = :Q3) and (Examdate>:Q4) and (Examdate<:Q5)",
                                      {{"Q1", 1},
                                       {"Q2", year.year},
                                       {"Q3", year.semester},
                                       {"Q4", serverNow.addSecs(-30 * 60)},
                                       {"Q5", serverNow.addSecs(60 * 60)}});
        // Late in the evening the day's second exam is in the window too.
        int midterm = -1;
        // Keeps the index of the last row whose FillQuiz is 1. It stays at -1 when there is none,
        // and the assertion after the loop then stops the test before the index is used.
        for (int i = 0; i < listed.rows.size(); ++i)
            midterm = field(listed, i, "FillQuiz").toInt() == 1 ? i : midterm;
        ASSERT_GE(midterm, 0) << demoOutput.toStdString();
        const qint64 examId = field(listed, midterm, "examid").toLongLong();
        const QDateTime examStart = field(listed, midterm, "examdate").toDateTime();
        // The window opens 30 minutes in the past, so being listed does not show that the exam is
        // still to come; this does.
        EXPECT_GT(examStart, serverNow);
        EXPECT_EQ(field(listed, midterm, "ChoiceQuiz").toInt(), 1);
        EXPECT_EQ(field(listed, midterm, "AnsQuiz").toInt(), 1);
        const qint64 code = field(listed, midterm, "Examidkey").toLongLong();
        EXPECT_TRUE(code >= 100000 && code <= 999998) << code;

        // Its paper: 30 choice items with the sort keys of the paper versions, some with a picture.
        const QVector<Param> exam{{"Q1", examId}};
        const OpenReply items =
            open("ExamitemProvider", "Select * from Examitem where (examid = :Q1) ", exam);
        // Fatal, because the loops and the click log bound below are built on this count.
        ASSERT_EQ(items.rows.size(), 30);
        QVector<qint64> pictures;
        for (int i = 0; i < items.rows.size(); ++i) {
            for (const char *key : {"orderbyA", "orderbyB", "orderbyC", "orderbyD"}) {
                const int value = field(items, i, key).toInt();
                EXPECT_TRUE(value >= 1 && value <= 9) << key << value;
            }
            EXPECT_GE(field(items, i, "OrderbyE").toLongLong(), 0);
            EXPECT_TRUE(QStringList({"A", "B", "C", "D"}).contains(field(items, i, "Answer").toString()));
            // A value above 0 is the id of a picture, which the next loop fetches from the server;
            // other items have none.
            if (field(items, i, "isimage").toLongLong() > 0)
                pictures << field(items, i, "isimage").toLongLong();
        }
        ASSERT_FALSE(pictures.isEmpty());
        for (const qint64 id : pictures) {
            const auto picture = client->call(QStringLiteral("TServerMethods1.GetExamimageid"), {id});
            ASSERT_TRUE(picture.ok());
            // BM are the first two bytes of a Windows bitmap file.
            EXPECT_TRUE(picture.reply.toByteArray().startsWith("BM")) << id;
        }
        const OpenReply passage =
            open("ExamFillItemProvider", "Select * from ExamFillitem Where examid = :Q1", exam);
        ASSERT_EQ(passage.rows.size(), 1);
        const OpenReply blanks =
            open("DSPExamFill", "Select * from ExamFill where (examid = :Q1) order by idseq", exam);
        ASSERT_EQ(blanks.rows.size(), 5);
        // The passage has to carry the marks (1) to (5), one for each of the five blank rows just
        // counted.
        for (int k = 1; k <= 5; ++k)
            EXPECT_TRUE(field(passage, 0, "FillQuestion").toString().contains(QStringLiteral("(%1)").arg(k)));
        EXPECT_EQ(open("ExamAnsProvider", "Select * from ExamAns Where (Examid = :Q1) order by idseq", exam)
                      .rows.size(),
                  3);

        // Students who sat it left a click log over its items, each view with its item's key, a few
        // left open past the three minutes a view counts for.
        QHash<qint64, QString> keys;
        // Maps each item's id to its answer, so that a view can be checked without searching the
        // items again.
        for (int i = 0; i < items.rows.size(); ++i)
            keys.insert(field(items, i, "id").toLongLong(), field(items, i, "Answer").toString());
        const OpenReply views =
            open("DSPExamClick", "Select * from ExamClick where (Examid = :Q1) order by id", exam);
        // With 30 items this asks for at least 90 views.
        ASSERT_GE(views.rows.size(), 3 * items.rows.size());
        int overLong = 0;
        for (int i = 0; i < views.rows.size(); ++i) {
            const qint64 item = field(views, i, "id").toLongLong();
            // Fatal, because for an unknown item keys.value would return an empty string and the
            // comparison below would mislead.
            ASSERT_TRUE(keys.contains(item)) << item;
            EXPECT_EQ(field(views, i, "SAns").toString().trimmed(), keys.value(item));
            // The limit is three minutes in milliseconds: 3 * 60 * 1000 = 180000. A view of
            // exactly that length does not count as too long.
            overLong += field(views, i, "clicktime").toInt() > 180000 ? 1 : 0;
        }
        EXPECT_GT(overLong, 0);
        // Integer division: with 90 views the limit is 18, so at most 17 may be too long.
        EXPECT_LT(overLong, views.rows.size() / 5);

        // Its students are enrolled in its course.
        const QString courseId = field(listed, midterm, "CourseID").toString().trimmed();
        // Looks up one fixed student id, so the demo has to create 4100001 and enrol it in the
        // course of the listed exam.
        EXPECT_FALSE(open("ExamCourseUserProvider",
                          "Select * from ExamCourseUser Where (SeqNo = :Q1) and (Userid = :Q2)",
                          {{"Q1", courseId}, {"Q2", "4100001"}})
                         .rows.isEmpty());

        // The other exam began half an hour ago and runs well past now: a hand-in is allowed at
        // once. The rehearsal is there.
        const OpenReply openExams =
            open("XumexamidProvider",
                 "Select * from Xumexamid where (isopen = :Q1) and (Examyear = :Q2) and "
                 "(Semester = :Q3)",
                 {{"Q1", 1}, {"Q2", year.year}, {"Q3", year.semester}});
        bool running = false;
        for (int i = 0; i < openExams.rows.size(); ++i) {
            const QDateTime start = field(openExams, i, "examdate").toDateTime();
            const int minutes = field(openExams, i, "examtime").toInt();
            // With the server at 09:00:00, an exam that began at 08:30:00 is 1800 seconds old and
            // lies in the accepted range of 1800 to 1859. The minute of slack allows for time
            // passing between the seeding and the reading of the clock. If it lasts 120 minutes it
            // ends at 10:30, later than 10:00, so it passes the second condition too.
            running = running || (start.secsTo(serverNow) >= 30 * 60 && start.secsTo(serverNow) < 31 * 60 &&
                                  start.addSecs(minutes * 60) > serverNow.addSecs(60 * 60));
        }
        EXPECT_TRUE(running) << demoOutput.toStdString();
        const OpenReply rehearsal =
            open("XumexamidProvider", "Select * from xumexamid where examid = :Q1", {{"Q1", 2189}});
        ASSERT_EQ(rehearsal.rows.size(), 1);
        EXPECT_EQ(field(rehearsal, 0, "ExamInf").toInt(), 0);
    }
}

TEST_P(ServerDemoTest, AClassHasSatLastWeeksMidtermAndHandedInAsTheClientDoes)
{
    seedDemoAt("2024-10-15T09:00:00");
    if (IsSkipped() || HasFatalFailure())
        return;
    const OpenReply closed =
        open("XumexamidProvider", "Select * from Xumexamid where (isopen = :Q1)", {{"Q1", 0}});
    // Exactly one exam may be closed, since row 0 is taken as the midterm without further search.
    ASSERT_EQ(closed.rows.size(), 1) << demoOutput.toStdString();
    const qint64 examId = field(closed, 0, "examid").toLongLong();
    EXPECT_LT(field(closed, 0, "examdate").toDateTime(), serverNow.addDays(-1));
    const QVector<Param> exam{{"Q1", examId}};

    // Each score row as the hand-in writes it, and the teacher's merge for the graded ones.
    const OpenReply scores = open("ExamScoreProvider", "Select * from ExamScore where (Examid = :Q1)", exam);
    // Fatal, because the counts of choice, fill-in and essay rows below are multiples of this
    // number, and with no rows they would hold trivially.
    ASSERT_GE(scores.rows.size(), 100);
    int merged = 0, waiting = 0, below60 = 0;
    for (int i = 0; i < scores.rows.size(); ++i) {
        const QString type = field(scores, i, "examtype").toString().trimmed();
        // Combined splits the rows in two: 1 means the parts are added up in TScore, anything else
        // is still waiting and carries the other examtype. Only merged rows have a total to test,
        // so only they can count as below 60.
        if (field(scores, i, "Combined").toInt() == 1) {
            ++merged;
            EXPECT_EQ(type, QStringLiteral("期中考"));
            const double total = field(scores, i, "TScore").toDouble();
            // Compares with a tolerance of a few units in the last place, since a sum of doubles
            // need not be exact.
            EXPECT_DOUBLE_EQ(total, field(scores, i, "score").toDouble() +
                                        field(scores, i, "FScore").toDouble() +
                                        field(scores, i, "QScore").toDouble());
            below60 += total < 60 ? 1 : 0;
        } else {
            ++waiting;
            EXPECT_EQ(type, QStringLiteral("期中考(待確)"));
        }
        EXPECT_GE(field(scores, i, "ExamTime").toInt(), 30);
    }
    EXPECT_GT(waiting, 0);
    EXPECT_GT(below60, 0);
    // Integer division: with 90 merged rows the limit is 22, so at most 21 totals may lie below
    // 60.
    EXPECT_LT(below60, merged / 4);

    // Every choice answer marked as the hand-in marks it, the choice points its right items'.
    const OpenReply checks = open("ExamCheckProvider", "Select * from ExamCheck where (Examid = :Q1)", exam);
    // Each score row stands for one student who handed in, with 30 choice rows for the 30 items of
    // the paper.
    ASSERT_EQ(checks.rows.size(), scores.rows.size() * 30);
    QSet<QString> answers;
    for (int i = 0; i < checks.rows.size(); ++i) {
        const QString given = field(checks, i, "StudAns").toString().trimmed();
        answers << given;
        // Both sides are trimmed, so padding cannot turn a right answer into an X. A given A
        // against the key A must be stored as O, and a given B as X.
        EXPECT_EQ(field(checks, i, "Result").toString(),
                  given == field(checks, i, "Answer").toString().trimmed() ? QStringLiteral("O")
                                                                           : QStringLiteral("X"));
    }
    // Set equality works both ways: each listed value has to occur at least once, and no other
    // value may occur.
    EXPECT_EQ(answers, (QSet<QString>{"", "A", "B", "C", "D"}));

    // More than one paper version, the fill-in lines with their labels, the essays, the click log.
    QSet<int> versions;
    const OpenReply drawn =
        open("DSPExamOrderSequence", "Select * from ExamOrderSequence where (Examid = :Q1)", exam);
    // The set keeps each sequence number once, so its size is the number of paper versions that
    // were drawn.
    for (int i = 0; i < drawn.rows.size(); ++i)
        versions << field(drawn, i, "OrderSequence").toInt();
    EXPECT_GE(versions.size(), 2);
    const OpenReply fills =
        open("ExamFillAnswerProvider", "Select * from ExamFillAnswer where (examid = :Q1)", exam);
    ASSERT_EQ(fills.rows.size(), scores.rows.size() * 5);
    QSet<QString> lines;
    for (int i = 0; i < fills.rows.size(); ++i) {
        const QString line = field(fills, i, "Answer").toString();
        // The number in the label is padded with spaces to two places: idseq 3 gives "( 3)" and 10
        // would give "(10)". This differs from the unpadded "(3)" in the passage text. A bare X is
        // the one line allowed without a label.
        EXPECT_TRUE(line == QStringLiteral("X") ||
                    line.startsWith(QStringLiteral("(%1)").arg(field(fills, i, "idseq").toInt(), 2)))
            << line.toStdString();
        lines << line;
    }
    // Five labels with a single wording each, plus X, would make six different lines, so more than
    // ten can only come from varied answers.
    EXPECT_GT(lines.size(), 10);
    EXPECT_EQ(open("DSPExamAnsScore", "Select * from ExamAnsScore where (Examid = :Q1)", exam).rows.size(),
              scores.rows.size() * 3);
    // A lower bound, not an exact count, so a student may view an item more than once.
    EXPECT_GE(open("DSPExamClick", "Select * from ExamClick where (Examid = :Q1)", exam).rows.size(),
              scores.rows.size() * 30);
}

TEST_P(ServerDemoTest, PrintedAccountsLogInWithTheirRoles)
{
    seedDemoAt("2024-10-15T09:00:00");
    if (IsSkipped() || HasFatalFailure())
        return;
    const QVector<Account> accounts = printedAccounts(demoOutput);
    QSet<int> roles;
    int initialPasswords = 0;
    for (const Account &a : accounts) {
        // The login's own statement from a workstation, with the password substituted as the
        // login substitutes it.
        WireTestClient workstation(server->port(), WireTestClient::Workstation);
        // Each account gets a client of its own, so the session token checked below cannot be left
        // over from an earlier login.
        const auto login =
            workstation.open(QStringLiteral("ExamUserProvider"),
                             QStringLiteral("Select * from ExamUser Where Userid = :Q1 and UserPwd = :Q2"),
                             {{"Q1", a.id}, {"Q2", PasswordSubstitution::apply(a.password)}});
        ASSERT_TRUE(login.ok()) << login.error.message.toStdString();
        const OpenReply &user = login.reply;
        // ok() covers only the request; the single row is what shows that the id and the password
        // matched.
        ASSERT_EQ(user.rows.size(), 1) << a.id.toStdString();
        EXPECT_FALSE(workstation.sessionToken().isEmpty());
        EXPECT_EQ(field(user, 0, "usertype").toString().trimmed().toInt(), a.role);
        EXPECT_TRUE(field(user, 0, "email").toString().contains(QLatin1Char('@')));
        roles << a.role;
        // The length tells the two kinds of password apart. Six characters count as an initial
        // password, which only role 1 may have; the others need at least eight, so one of seven
        // characters fails in the else branch.
        if (a.password.size() == 6) {
            ++initialPasswords;
            EXPECT_EQ(a.role, 1);
        } else {
            EXPECT_GE(a.password.size(), 8);
        }
    }
    // This also guards the loop above: had printedAccounts found nothing, the loop would have
    // checked nothing, and the empty set fails here.
    EXPECT_EQ(roles, (QSet<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(initialPasswords, 1);

    // The login's department list, and practice subjects with bank items for a department.
    QStringList departments;
    const OpenReply listed = open("ExamDeptProvider", "Select * from ExamDept where id <> :Q1", {{"Q1", 0}});
    for (int i = 0; i < listed.rows.size(); ++i)
        departments << field(listed, i, "dept").toString().trimmed();
    for (const char *name : {"醫學系", "學士後醫學系", "牙醫學系", "藥學系", "醫學社會學與社會工作學系"})
        EXPECT_TRUE(departments.contains(QString::fromUtf8(name))) << name;
    // One more than the five names looked up above.
    EXPECT_EQ(departments.size(), 6);
    for (const char *department : {"醫學系", "藥學系"}) {
        const OpenReply subjects = open("NaCourseProvider", "Select * from NaCourse where  dept = :Q1",
                                        {{"Q1", QString::fromUtf8(department)}});
        ASSERT_FALSE(subjects.rows.isEmpty()) << department;
        // The statement orders its rows by Newid(), so which ones come is random and only their
        // presence is checked.
        const OpenReply bank =
            open("NaExamProvider", "Select Top  80  * from NaExam where (Course =:Q1) order by Newid()",
                 {{"Q1", field(subjects, 0, "ExamCourse").toString()}});
        EXPECT_FALSE(bank.rows.isEmpty()) << department;
    }

    // A second run leaves the campus as it is.
    const int exams = open("XumexamidProvider", "Select * from Xumexamid").rows.size();
    QString again;
    // The demo is run again while the server is up. The exit code and the message alone would not
    // show that the data stayed the same, so the number of exams is compared with the one read
    // before.
    EXPECT_NE(server->runCommand({"demo"}, &again), 0);
    EXPECT_TRUE(again.contains(QLatin1String("nothing was changed"))) << again.toStdString();
    EXPECT_EQ(open("XumexamidProvider", "Select * from Xumexamid").rows.size(), exams);
}

// TEST_P only defines the tests; they run because this line instantiates them for the backends.
XUMEXAM_ON_BOTH_BACKENDS(ServerDemoTest);

} // namespace
