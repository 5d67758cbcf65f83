/*
 * Checks what the exam office reads about a running exam. Rows are put straight into the server's
 * tables, ExamMonitor::read collects them over a connection, and ExamMonitor::rows turns the
 * reading into rows per candidate to compare. A Tally handed to read carries state from one
 * refresh to the next, so the order of inserts and reads within a test matters. ExamOfficeDesk is
 * tried beside it for the acts that change a candidate's exam. The filter test needs neither
 * server nor sign-in.
 */
#include "ExamMonitor.h"
#include "AdminFixture.h"
#include "ExamOfficeDesk.h"
#include "RemoteConnection.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The exam office's view of an exam that started at 08:50 on a server whose clock reads 09:00.
class ExamMonitorTest : public AdminFixture
{
protected:
    // Puts the ids into the course and into the user table, with 考生 plus the id as the name. The
    // enrolment rows carry no exam number, so one call serves several exams of the same course.
    void enrol(const QStringList &ids)
    {
        QVector<QVariantMap> enrolment, users;
        for (const QString &id : ids) {
            enrolment << row({{"syear", "112"}, {"sem", "2"}, {"seqno", "1001"}, {"userid", id}});
            users << row({{"userid", id}, {"username", QStringLiteral("考生") + id}, {"usertype", "1"}});
        }
        insertRows("ExamCourseUserProvider", enrolment);
        insertRows("ExamUserProvider", users);
    }

    // Stores one saved answer. id numbers the item within its own table, so choice item 1, blank 1
    // and essay 1 are three different answers.
    void backup(const char *provider, int examid, const char *userid, int id, const char *answer,
                const QDateTime &at)
    {
        QVariantMap r =
            row({{"Examid", examid}, {"Userid", userid}, {"Id", id}, {"Ans", answer}, {"Examtime", at}});
        // Sequ goes into the choice rows alone. QByteArray compares the text, where == on two char
        // pointers would compare addresses.
        if (QByteArray(provider) == "DSPExamBackupChoice")
            r.insert(QStringLiteral("Sequ"), id);
        insertRows(provider, {r});
    }

    // A refresh that reads the backups since the last one with the same tally.
    QHash<QString, ExamMonitor::Row> rowsOf(int examid)
    {
        const ExamMonitor::Reading reading = ExamMonitor::read(*module->SQLConnection1, examid, &tally);
        EXPECT_TRUE(reading.ok) << reading.failure.toStdString();
        QHash<QString, ExamMonitor::Row> byId;
        for (const ExamMonitor::Row &r : ExamMonitor::rows(reading))
            byId.insert(r.userid, r);
        return byId;
    }

    // GoogleTest builds a new fixture for each test, so calls of rowsOf build on each other within
    // one test and not beyond it.
    ExamMonitor::Tally tally;
};

TEST_P(ExamMonitorTest, EachCandidateShowsWhereHeIsInTheExam)
{
    signIn(QStringLiteral("4001"), 4);
    const int examid = addExam(onDay(0, 8, 50));
    const int other = addExam(onDay(0, 8, 50));
    const int key = examidkeyOf(examid);
    enrol({"5001", "5002", "5003", "5004", "05005"});
    // Userid is a number in this table but text in the others, so 5005 here has to find the
    // enrolled 05005. 7777 is not enrolled, and 5004 entered just the other exam, which must leave
    // him outside this one.
    insertRows("DSPExamLog", {row({{"Examid", examid}, {"Userid", 5001}, {"logdate", onDay(0, 8, 51)}}),
                              row({{"Examid", examid}, {"Userid", 5002}, {"logdate", onDay(0, 8, 52)}}),
                              row({{"Examid", examid}, {"Userid", 5003}, {"logdate", onDay(0, 8, 53)}}),
                              row({{"Examid", examid}, {"Userid", 5005}, {"logdate", onDay(0, 8, 54)}}),
                              row({{"Examid", examid}, {"Userid", 7777}, {"logdate", onDay(0, 8, 55)}}),
                              row({{"Examid", other}, {"Userid", 5004}, {"logdate", onDay(0, 8, 55)}})});
    insertRows(
        "ExamScoreProvider",
        {row({{"Examid", examid}, {"Userid", "5003"}, {"ExamCategory", 1}, {"CreateDate", onDay(0, 8, 58)}}),
         row({{"Examid", examid},
              {"Userid", "5002"},
              {"ExamCategory", 2},
              {"CreateDate", onDay(0, 8, 58)}})});
    // An extension counts when both the exam and its code fit: 5002 gets 10 minutes, 5003's code
    // is one too high, and 5001's 20 minutes belong to the other exam.
    insertRows("ExamDelayProvider",
               {row({{"examid", examid}, {"Userid", "5002"}, {"ExamDelayTime", 10}, {"ExamCode", key}}),
                row({{"examid", examid}, {"Userid", "5003"}, {"ExamDelayTime", 10}, {"ExamCode", key + 1}}),
                row({{"examid", other},
                     {"Userid", "5001"},
                     {"ExamDelayTime", 20},
                     {"ExamCode", examidkeyOf(other)}})});
    // The address is cut from the text of today's login. For 5001 that is the 08:40 row:
    // yesterday's is too old, and the 08:41 event is later but no login.
    insertRows("DSPExamTrack",
               {row({{"userid", "5001"}, {"Event", "Login: IP: 10.0.0.1"}, {"EventDate", onDay(-1, 8, 0)}}),
                row({{"userid", "5001"}, {"Event", "Login: IP: 10.0.0.7"}, {"EventDate", onDay(0, 8, 40)}}),
                row({{"userid", "5001"}, {"Event", "電腦測驗"}, {"EventDate", onDay(0, 8, 41)}}),
                row({{"userid", "5004"}, {"Event", "Login: IP: 10.0.0.9"}, {"EventDate", onDay(-1, 9, 0)}})});
    // 5001: items 1 to 3 (item 2 twice, item 4 left without a letter), a blank and an essay, the
    // last five minutes ago; 5002 thirty seconds ago; another exam's backups count for nothing.
    backup("DSPExamBackupChoice", examid, "5001", 1, "A", onDay(0, 8, 52));
    backup("DSPExamBackupChoice", examid, "5001", 2, "B", onDay(0, 8, 53));
    backup("DSPExamBackupChoice", examid, "5001", 2, "C", onDay(0, 8, 54));
    backup("DSPExamBackupChoice", examid, "5001", 3, "D", onDay(0, 8, 54));
    backup("DSPExamBackupChoice", examid, "5001", 4, "", onDay(0, 8, 54));
    // Three choice items plus this blank and the essay give the 5 answered expected below. All
    // three kinds have an item 1, which shows that the kinds are counted apart.
    backup("DSPExamBackupFill", examid, "5001", 1, "細胞膜", onDay(0, 8, 55));
    backup("DSPExambackupAns", examid, "5001", 1, "答案", onDay(0, 8, 55));
    backup("DSPExamBackupChoice", examid, "5002", 1, "A", onDay(0, 8, 59).addSecs(30));
    backup("DSPExamBackupChoice", other, "5001", 9, "A", onDay(0, 8, 59));

    const QHash<QString, ExamMonitor::Row> rows = rowsOf(examid);
    using S = ExamMonitor::State;
    // minutesLeft is start plus length plus extension, less the time now. The paper lasts 50
    // minutes, so a start at 08:50 leaves 40 at 09:00, and 5002's 10 extra make it 50; a candidate
    // who handed in has -1. A last save at 08:55 is late, one at 08:59:30 is not, and having no
    // save at all is not late either.
    const struct
    {
        const char *userid;
        const char *name;
        S state;
        const char *address;
        int entryMinute; // 8:mm, 0 for none
        int answered;
        bool late;
        int extension;
        int minutesLeft;
    } cases[] = {
        {"5001", "考生5001", S::Answering, "10.0.0.7", 51, 5, true, 0, 40},
        {"5002", "考生5002", S::Answering, "", 52, 1, false, 10, 50}, // a practice score is no hand-in
        {"5003", "考生5003", S::HandedIn, "", 53, 0, false, 0, -1},   // a code not the exam's grants nothing
        {"5004", "考生5004", S::NotEntered, "", 0, 0, false, 0, 40},  // yesterday's login is not today's seat
        {"05005", "考生05005", S::Answering, "", 54, 0, false, 0, 40}, // entered as the number 5005
        {"7777", "", S::Answering, "", 55, 0, false, 0, 40},           // entered without being enrolled
    };
    EXPECT_EQ(rows.size(), int(std::size(cases)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.userid);
        ASSERT_TRUE(rows.contains(QString::fromLatin1(c.userid)));
        const ExamMonitor::Row &r = rows.value(QString::fromLatin1(c.userid));
        EXPECT_EQ(r.name, QString::fromUtf8(c.name));
        EXPECT_EQ(ExamMonitor::stateText(r.state), ExamMonitor::stateText(c.state));
        EXPECT_EQ(r.address, QString::fromLatin1(c.address));
        EXPECT_EQ(r.entry, c.entryMinute ? onDay(0, 8, c.entryMinute) : QDateTime());
        EXPECT_EQ(r.answered, c.answered);
        EXPECT_EQ(r.backupLate, c.late);
        EXPECT_EQ(r.extension, c.extension);
        EXPECT_EQ(r.minutesLeft, c.minutesLeft);
    }
    EXPECT_EQ(rows.value(QStringLiteral("5001")).lastBackup, onDay(0, 8, 55));

    // Later refreshes read what came since: the rows read again are not counted twice.
    backup("DSPExamBackupChoice", examid, "5001", 5, "B", onDay(0, 8, 56));
    backup("DSPExamBackupChoice", examid, "5002", 1, "C", onDay(0, 8, 59).addSecs(40));
    insertRows("DSPExamTrack",
               {row({{"userid", "5004"}, {"Event", "Login: IP: 10.0.0.12"}, {"EventDate", onDay(0, 8, 59)}})});
    // The first pass picks up the new rows, the second finds nothing newer, and both must give the
    // same figures: 5001 goes from 5 to 6 once. Names and addresses that were not written again
    // must still be there from the earlier reads.
    for (int refresh = 0; refresh < 2; ++refresh) {
        const QHash<QString, ExamMonitor::Row> later = rowsOf(examid);
        EXPECT_EQ(later.value(QStringLiteral("5004")).address, QStringLiteral("10.0.0.12"));
        EXPECT_EQ(later.value(QStringLiteral("5001")).address, QStringLiteral("10.0.0.7"));
        EXPECT_EQ(later.value(QStringLiteral("5001")).name, QStringLiteral("考生5001"));
        EXPECT_EQ(later.value(QStringLiteral("5001")).answered, 6);
        EXPECT_EQ(later.value(QStringLiteral("5001")).lastBackup, onDay(0, 8, 56));
        EXPECT_EQ(later.value(QStringLiteral("5002")).answered, 1);
    }
    // These are the rows of the first read, not the later ones: 5004 is outside, 5001, 5002, 05005
    // and 7777 are answering, and 5003 has handed in.
    EXPECT_EQ(ExamMonitor::countsText(ExamMonitor::counts(rows.values())),
              QStringLiteral("未登入 1  作答中 4  已交卷 1  缺考 0"));
}

TEST_P(ExamMonitorTest, NobodyEntersOnceTheEntryWindowIsOver)
{
    signIn(QStringLiteral("9100001"), 5);
    // Entry is open for 30 minutes from the start, seen here from 09:00. A start at 08:35 leaves
    // five minutes to enter and 25 of the 50 to write. A start at 08:29 closed entry at 08:59, so
    // a candidate without an entry is absent and has -1.
    const struct
    {
        int startHour, startMinute;
        ExamMonitor::State state;
        int minutesLeft;
    } cases[] = {
        {8, 35, ExamMonitor::State::NotEntered, 25}, // entry closes at 09:05
        {8, 29, ExamMonitor::State::Absent, -1},
        {10, 0, ExamMonitor::State::NotEntered, 50}, // not begun: the whole paper is ahead
    };
    enrol({"5001"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.startMinute);
        const QHash<QString, ExamMonitor::Row> rows = rowsOf(addExam(onDay(0, c.startHour, c.startMinute)));
        EXPECT_EQ(ExamMonitor::stateText(rows.value(QStringLiteral("5001")).state),
                  ExamMonitor::stateText(c.state));
        EXPECT_EQ(rows.value(QStringLiteral("5001")).minutesLeft, c.minutesLeft);
    }
}

TEST_P(ExamMonitorTest, OnlyTheExamOfficeAndAdministratorsSeeTheMonitor)
{
    const int examid = addExam(onDay(0, 8, 50));
    enrol({"5001"});
    const std::pair<int, bool> roles[] = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true}};
    for (const auto &[role, allowed] : roles) {
        SCOPED_TRACE(role);
        signIn(QStringLiteral("800%1").arg(role), role);
        // A new tally for each role, so that no read starts from what an earlier role's read
        // gathered.
        ExamMonitor::Tally fresh;
        const ExamMonitor::Reading reading = ExamMonitor::read(*module->SQLConnection1, examid, &fresh);
        EXPECT_EQ(reading.ok, allowed) << reading.failure.toStdString();
    }
}

TEST_P(ExamMonitorTest, StaffActForAnyCandidateOnlyBehindTheProctorPassword)
{
    const int examid = addExam(onDay(0, 8, 50));
    const QString exam = QString::number(examid);
    const QString key = QString::number(examidkeyOf(examid));
    insertRows("DSPExamLog", {row({{"Examid", examid}, {"Userid", 5001}, {"logdate", onDay(0, 8, 51)}})});
    for (int role : {4, 5}) {
        SCOPED_TRACE(role);
        signIn(QStringLiteral("810%1").arg(role), role);
        // A new desk after a new sign-in: the password accepted for role 4 must not carry over to
        // role 5, whose first request is refused again.
        ExamOfficeDesk desk(context());
        EXPECT_EQ(desk.grantExtraTime(exam, QStringLiteral("5001"), key, QStringLiteral("5")).step,
                  ExamOfficeDesk::ServerError);
        ASSERT_TRUE(desk.isProctorPassword(QStringLiteral("proctor-77")));
        EXPECT_EQ(desk.grantExtraTime(exam, QStringLiteral("5001"), key, QStringLiteral("5")).step,
                  ExamOfficeDesk::Done);
    }
    // A candidate's workstation given the password still acts for its own candidate only.
    signIn(QStringLiteral("5002"), 1);
    ExamOfficeDesk desk(context());
    // Password, exam and code are all right here, so the refusal that follows comes from being
    // signed in as another candidate.
    ASSERT_TRUE(desk.isProctorPassword(QStringLiteral("proctor-77")));
    EXPECT_EQ(desk.deleteEntryRecords(exam, QStringLiteral("5001"), key).step, ExamOfficeDesk::ServerError);
    EXPECT_EQ(
        serverColumn("DSPExamLog", "Select * from ExamLog where (Examid = :Q1)", "Userid", {{"Q1", examid}})
            .size(),
        1);
}

// A blank filter lets the row through, and spaces around the text are dropped before the search.
// The text needn't begin the id or the name: 0512 is found inside 410512.
TEST(ExamMonitorRows, TheFilterMatchesIdOrName)
{
    ExamMonitor::Row r;
    r.userid = QStringLiteral("410512");
    r.name = QStringLiteral("陳小華");
    const std::pair<const char *, bool> cases[] = {
        {"", true}, {" 0512 ", true}, {"小華", true}, {"王", false}};
    for (const auto &[text, matches] : cases)
        EXPECT_EQ(ExamMonitor::matches(r, QString::fromUtf8(text)), matches) << text;
}

XUMEXAM_ON_BOTH_BACKENDS(ExamMonitorTest);

} // namespace
