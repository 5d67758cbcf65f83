/*
 * Tests the exam's timekeeping on two levels. The plain tests hand fixed times and tick counts to
 * ExamClock and ClickLog and need no server. The parameterized ones run ExamTimeUp and ClickLog on
 * a started module, where the fixture has put exam 77 and candidate 5001. There the duration and
 * the click time live in the shared CM1 and the current tick in the workstation, so a test sets
 * them before the call and reads CM1 again afterwards.
 */
#include "ExamClock.h"
#include "ClickLog.h"
#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "ExamTimeUp.h"
#include "ModuleFixture.h"
#include "statements/ExamStatements.h"
#include "TestRows.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

const QDateTime kStart(QDate(2024, 2, 1), QTime(9, 0));

TEST(ExamClockTest, EachTickSaysWhatIsDue)
{
    const struct
    {
        // The expectations belong to the second the tick arrives at: 3:29 is judged as 3:30, and
        // 59:59 as 60:00. Minutes 3, 8 and 63 bring the clock check, minute 4 does not.
        int minutes, seconds; // before the tick
        int duration;
        bool checkShown;
        bool check, lastMinute, essayFile, timeUp;
    } cases[] = {
        {3, 29, 120, false, true, false, false, false}, // the first check of a 120-minute exam
        {3, 50, 120, false, true, false, false, false}, // its second chance in that minute
        {3, 29, 120, true, false, false, false, false}, // shown already: no second check
        {8, 29, 120, false, true, false, false, false},
        {4, 29, 120, false, false, false, false, false},
        {63, 29, 120, false, true, false, false, false}, // minutes go on past 60
        {2, 39, 120, false, false, false, true, false},
        {58, 59, 60, false, false, true, false, false}, // 59:00 of 60: the last minute
        {59, 59, 60, false, false, true, false, true},  // 60:00: time up
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << ":" << c.seconds);
        ExamElapsed elapsed;
        elapsed.ExamMin = quint16(c.minutes);
        elapsed.ExamSec = quint16(c.seconds);
        const ExamClock::Tick tick = ExamClock::tick(elapsed, c.duration, c.checkShown);
        EXPECT_EQ(tick.checkClock, c.check);
        EXPECT_EQ(tick.lastMinute, c.lastMinute);
        EXPECT_EQ(tick.essayFileDue, c.essayFile);
        EXPECT_EQ(tick.timeUp, c.timeUp);
    }
}

TEST(ExamClockTest, TheClockCheckComparesTheWholeMinutes)
{
    const auto at = [](int minutes) {
        ExamElapsed elapsed;
        elapsed.ExamMin = quint16(minutes);
        elapsed.ExamSec = 30;
        return elapsed;
    };
    EXPECT_TRUE(ExamClock::agreesWith(at(3), kStart, kStart.addSecs(3 * 60 + 31)));
    EXPECT_TRUE(ExamClock::agreesWith(at(63), kStart, kStart.addSecs(63 * 60 + 30)));
    // Exactly an hour apart: a comparison of the minute within the hour alone would take the two
    // for equal.
    EXPECT_FALSE(ExamClock::agreesWith(at(3), kStart, kStart.addSecs(63 * 60 + 30)));
    EXPECT_FALSE(ExamClock::agreesWith(at(63), kStart, kStart.addSecs(65 * 60)));
}

TEST(ExamClockTest, ACandidateTwelveMinutesLateIsHandedInFortyEightMinutesLater)
{
    ExamElapsed elapsed = ExamElapsed::since(kStart, kStart.addSecs(12 * 60));
    int ticks = 0;
    // tick advances elapsed itself, which is what brings this loop to its end. Passing the check
    // as already shown keeps it out of the count.
    while (!ExamClock::tick(elapsed, 60, true).timeUp)
        ++ticks;
    // The tick that reports time up ends the loop without being counted, hence the one added: 60 -
    // 12 = 48 minutes, 2880 ticks.
    EXPECT_EQ(ticks + 1, 48 * 60);
}

TEST(ClickLogTest, AStayIsTheSignedDifferenceOfTheTickCount)
{
    EXPECT_EQ(ClickLog::stay(1000, 31000), 30000);
    // In unsigned 32-bit arithmetic this difference would be 8192, which would pass for a stay of
    // about eight seconds.
    EXPECT_LT(ClickLog::stay(0xFFFFF000u, 0x00001000u), 0); // the count wrapped: no stay
}

class ExamClockServerTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        startModule({});
        if (IsSkipped() || HasFatalFailure())
            return;
        // The Examidkey is the code a delay row must carry to be granted: 424242 matches, 111111
        // does not.
        insertRows("XumexamidProvider", {row({{"examid", 77}, {"isopen", 1}, {"Examidkey", 424242}})});
        CM1->Examid = 77;
        signIn(QStringLiteral("5001"), 1);
        CM1->UserName = QStringLiteral("王小明");
        CM1->ExamDuration = 60;
    }

    void addDelay(int minutes, int code)
    {
        insertRows(
            "ExamDelayProvider",
            {row({{"examid", 77}, {"Userid", "5001"}, {"ExamDelayTime", minutes}, {"ExamCode", code}})});
    }

    // Counts on the server, not in a client data set, so it shows whether a check really removed
    // the row.
    int delayRows()
    {
        return int(serverColumn("ExamDelayProvider", "Select * from ExamDelay where Examid = :Q1", "id",
                                {{"Q1", 77}})
                       .size());
    }
};

TEST_P(ExamClockServerTest, AGrantedExtensionIsAppliedOnceThenTheNextTimeUpHandsIn)
{
    addDelay(15, 424242);
    ExamTimeUp timeUp(context());
    const ExamTimeUp::Result extended = timeUp.check();
    EXPECT_EQ(extended.step, ExamTimeUp::Extended);
    EXPECT_EQ(extended.message, QStringLiteral("考試時間延長 15 分已加入，請繼續作答!"));
    EXPECT_EQ(CM1->ExamDuration, 75);
    EXPECT_EQ(delayRows(), 0);
    // The first check raised 60 to 75 and deleted the row, so the second finds no extension left.
    EXPECT_EQ(timeUp.check().step, ExamTimeUp::HandIn);
    EXPECT_EQ(CM1->ExamDuration, 75);
}

TEST_P(ExamClockServerTest, AWrongCodeOrTwoRowsHandIn)
{
    addDelay(15, 111111);
    EXPECT_EQ(ExamTimeUp(context()).check().step, ExamTimeUp::HandIn);
    // This row has the right code, but beside the first one it makes two, and neither is applied
    // or deleted.
    addDelay(10, 424242);
    EXPECT_EQ(ExamTimeUp(context()).check().step, ExamTimeUp::HandIn);
    EXPECT_EQ(CM1->ExamDuration, 60);
    EXPECT_EQ(delayRows(), 2);
}

TEST_P(ExamClockServerTest, AServerThatCannotBeAskedIsAskedAgainForAWhileThenThePaperGoesIn)
{
    server->stop();
    ExamTimeUp timeUp(context());
    EXPECT_EQ(timeUp.check().step, ExamTimeUp::Retry);
    int waited = 0;
    ExamTimeUp::Step step = ExamTimeUp::Retry;
    while (step == ExamTimeUp::Retry) {
        ++waited;
        if (ExamTimeUp::isRetryDue(waited))
            step = timeUp.check(waited).step;
        // Each pass stands for one second without waiting for it; this bound stops the loop if the
        // hand-in never comes.
        ASSERT_LE(waited, ExamTimeUp::RetryLimitSeconds + ExamTimeUp::RetrySeconds);
    }
    EXPECT_EQ(step, ExamTimeUp::HandIn);
    EXPECT_GE(waited, ExamTimeUp::RetryLimitSeconds - ExamTimeUp::RetrySeconds);
}

TEST_P(ExamClockServerTest, OnlyStaysBetweenSixSecondsAndThreeMinutesAreLogged)
{
    QString failure;
    // The candidate's click rows are opened first, because the stays are logged into this data set
    // and read back from it below.
    ASSERT_TRUE(
        DataSetSteps::openWith(*CM1->CDSExamClick, statements::ExamClickOfCandidate, {77, "5001"}, &failure));
    ClickLog log(context());
    const struct
    {
        // Both limits are tried in milliseconds: 6000 is still too short, 6001 is logged, and
        // 240000 is over three minutes.
        quint32 entered, left;
        bool logged;
    } stays[] = {
        {100000, 105000, false},           {100000, 130000, true},  {100000, 340000, false},
        {0xFFFFF000u, 0x00001000u, false}, {100000, 106000, false}, {100000, 106001, true},
    };
    for (const auto &s : stays) {
        CM1->Clicktime = s.entered;
        environment->workstation().setTickCount(s.left);
        EXPECT_EQ(log.leave(31, "C", "B"), s.logged) << s.left - s.entered;
    }
    ClientDataSet &rows = *CM1->CDSExamClick;
    QList<int> spent;
    for (rows.first(); !rows.eof(); rows.next()) {
        spent << rows.integer("clicktime");
        EXPECT_EQ(rows.text("Ans").trimmed(), QStringLiteral("C"));
        EXPECT_EQ(rows.text("SAns").trimmed(), QStringLiteral("B"));
        EXPECT_EQ(rows.integer("id"), 31);
        EXPECT_EQ(rows.text("userid").trimmed(), QStringLiteral("5001"));
    }
    std::sort(spent.begin(), spent.end());
    EXPECT_EQ(spent, QList<int>({6001, 30000}));

    CM1->UserRole = 2;
    CM1->Clicktime = 100000;
    // The same 30000 that was logged above is refused once UserRole is 2.
    environment->workstation().setTickCount(130000);
    EXPECT_FALSE(log.leave(31, "C", "B"));
    log.restart();
    // restart moves the start of the stay to the current tick count.
    EXPECT_EQ(CM1->Clicktime, 130000u);
}

XUMEXAM_ON_BOTH_BACKENDS(ExamClockServerTest);

} // namespace
