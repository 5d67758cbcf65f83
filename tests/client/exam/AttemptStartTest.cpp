#include "AttemptStart.h"
#include "AnswerRecovery.h"
#include "ExamPaper.h"
#include "PaperFixture.h"
#include "PaperLoading.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

class AttemptStartTest : public PaperFixture
{
protected:
    // The server's clock stands at 09:00 and runs on: an attempt started now by an exam
    // scheduled at start.
    AttemptStart::Result beginAt(const QTime &start, bool rehearsal = false, int role = 1)
    {
        // The essay part is switched on here and no fill part, which is why the essay backup opens
        // later and the fill backup stays closed.
        Exam exam;
        exam.start = QDateTime(QDate(2024, 2, 1), start);
        exam.essay = true;
        chooseExam(exam);
        CM1->UserRole = role;
        environment->workstation().setTickCount(424242);
        return AttemptStart(context()).begin(rehearsal);
    }
};

TEST_P(AttemptStartTest, ACandidateStartingLateSeesTheTimeSinceTheScheduledStart)
{
    const AttemptStart::Result late = beginAt(QTime(8, 48));
    EXPECT_EQ(late.step, AttemptStart::Started) << late.message.toStdString();
    // From 08:48 to 09:00 are 12 minutes. The clock runs on during the test, so the seconds have
    // just an upper bound.
    EXPECT_EQ(late.elapsed.ExamMin, 12);
    EXPECT_LT(late.elapsed.ExamSec, 30);
    EXPECT_EQ(CM1->Clicktime, 424242u);
    // The click log and the backups of the paper's parts, for this exam and candidate.
    EXPECT_TRUE(CM1->CDSExamClick->isActive());
    EXPECT_EQ(CM1->CDSExamClick->param("Q2").toString(), QStringLiteral("s1001"));
    EXPECT_TRUE(CM1->CDSExamBackupChoice->isActive());
    EXPECT_FALSE(CM1->CDSExamBackupFill->isActive());
    EXPECT_TRUE(CM1->CDSExamBackupAns->isActive());
    EXPECT_EQ(CM1->CDSExamBackupAns->param("Q1").toInt(), CM1->Examid);
}

// The session form's reads as it opens come from one call: the attempt's records, then each
// part's restore and page, all answered from what that call brought.
TEST_P(AttemptStartTest, TheSessionsOpeningReadsComeInOneCall)
{
    Exam exam;
    exam.fill = exam.essay = true;
    chooseExam(exam);
    CM1->UserRole = 1;
    ASSERT_EQ(AttemptStart(context()).begin(false).step, AttemptStart::Started);
    EXPECT_EQ(CM1->SQLConnection1->prefetchedCount(), 6);
    AnswerRecovery recovery(context());
    PaperLoading loading(context());
    ExamPaper paper;
    QString failure;
    QStringList answers;
    EXPECT_TRUE(recovery.choices({}, &answers, &failure)) << failure.toStdString();
    EXPECT_EQ(loading.loadFillIn(paper).step, PaperLoading::Loaded);
    EXPECT_TRUE(recovery.fills(0, &answers, &failure)) << failure.toStdString();
    EXPECT_EQ(loading.loadEssays(paper).step, PaperLoading::Loaded);
    EXPECT_TRUE(recovery.essays(0, &answers, &failure)) << failure.toStdString();
    // A statement worded otherwise than the prefetch would be left over here.
    EXPECT_EQ(CM1->SQLConnection1->prefetchedCount(), 0);
}

TEST_P(AttemptStartTest, HoursLateCountInMinutesAndAnEarlyReentryCountsFromNothing)
{
    // 07:30 gives 90, since there is no hour part to carry into. A start at 09:20 is still ahead
    // and gives zero rather than a negative time.
    EXPECT_EQ(beginAt(QTime(7, 30)).elapsed.ExamMin, 90);
    const AttemptStart::Result early = beginAt(QTime(9, 20));
    EXPECT_EQ(early.step, AttemptStart::Started);
    EXPECT_EQ(early.elapsed.ExamMin, 0);
    EXPECT_EQ(early.elapsed.ExamSec, 0);
}

TEST_P(AttemptStartTest, TheRehearsalAndStaffCountFromNothing)
{
    const AttemptStart::Result rehearsal = beginAt(QTime(8, 30), true);
    EXPECT_EQ(rehearsal.elapsed.ExamMin, 0);
    // The rehearsal is still a candidate's attempt with its records.
    EXPECT_TRUE(CM1->CDSExamClick->isActive());

    // The rehearsal left the click log open; unless it is closed here, the check below could not
    // tell whether the staff attempt opened it.
    CM1->CDSExamClick->close();
    const AttemptStart::Result staff = beginAt(QTime(8, 30), false, 2);
    EXPECT_EQ(staff.elapsed.ExamMin, 0);
    EXPECT_FALSE(CM1->CDSExamClick->isActive());
}

TEST_P(AttemptStartTest, WithoutTheServerTheAttemptCountsFromNothingAndSaysWhy)
{
    Exam exam;
    // By the server's clock this start would give 30 minutes, so the zero below shows that no time
    // was taken from elsewhere.
    exam.start = QDateTime(QDate(2024, 2, 1), QTime(8, 30));
    chooseExam(exam);
    server->stop();
    const AttemptStart::Result result = AttemptStart(context()).begin(false);
    EXPECT_EQ(result.step, AttemptStart::ServerError);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(result.elapsed.ExamMin, 0);
}

XUMEXAM_ON_BOTH_BACKENDS(AttemptStartTest);

} // namespace
