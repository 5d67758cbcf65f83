/*
 * Exercises what the session form does on a clock tick: comparing its time with the server's,
 * warning in the last minute, and granting an extension or handing in when time is up. The real
 * timer is stopped by openForm, so time moves only when a test sets Elapsed and calls Timer1Timer,
 * each call adding one second. Extension rows have to be on the server before the tick that
 * reaches the end. The last test covers how long a candidate stays on an item, using the
 * workstation's tick counter instead.
 */
#include "SessionFormFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

using namespace xumexam;
using namespace xumexam::test;

namespace {

using SessionClockTest = SessionFormFixture;

// A time of the server's first minutes (it starts at 09:00) that many minutes and seconds into an
// exam.
QDateTime startedBefore(int minutes, int seconds)
{
    // For example, 3 minutes and 20 seconds give 08:56:40.
    return QDateTime(QDate(2024, 2, 1), QTime(9, 0)).addSecs(-(minutes * 60 + seconds));
}

// Sets the form's clock to the given time and ticks once, so the form ends one second later: 58,
// 58 leads to 58:59.
void tickTo(TFQuestion &form, int minutes, int seconds)
{
    form.Elapsed.ExamMin = quint16(minutes);
    form.Elapsed.ExamSec = quint16(seconds);
    form.Timer1Timer();
}

TEST_P(SessionClockTest, TheClockIsCheckedOnceAgainstTheServersWholeMinutes)
{
    const struct
    {
        int startedMinutes;   // how long before the server's start the exam began
        int minutes, seconds; // the form's clock just before the tick
        QString shown;
        bool warned;
    } cases[] = {
        {3, 3, 29, QStringLiteral("電腦時間運算正確"), false},
        {63, 63, 29, QStringLiteral("電腦時間運算正確"), false}, // hours counted too
        {3, 8, 29, QStringLiteral("電腦時間有誤"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minutes);
        Exam exam;
        // Long enough that 63 minutes, and the tick five minutes later, still fall inside the
        // exam.
        exam.minutes = 120;
        // The extra 20 seconds keep the server's count away from a minute boundary: at 3:20 it has
        // 40 seconds to go before it reads 4. A form at 3:30 agrees with it, one at 8:30 does not.
        exam.start = startedBefore(c.startedMinutes, 20);
        chooseExam(exam, {{"一", "A", 1, 0, 1}});
        openForm();
        // The recorded messages pile up over the cases, so each case looks only at those added
        // after this point.
        const qsizetype before = dialogs->texts().size();
        tickTo(*form, c.minutes, c.seconds);
        EXPECT_TRUE(form->ClockCheck->isVisible());
        EXPECT_EQ(form->ClockCheck->text(), c.shown);
        const QStringList warnings = dialogs->texts().mid(before);
        EXPECT_EQ(warnings, c.warned
                                ? QStringList{QStringLiteral("使用之電腦時間運算有誤，請試務人員解決問題!")}
                                : QStringList());
        // Once per attempt.
        tickTo(*form, c.minutes + 5, 29);
        // The form is now five minutes further ahead of the server, yet no new message appears.
        EXPECT_EQ(dialogs->texts().size() - before, warnings.size());
        EXPECT_EQ(form->ElapsedTime->text(), QStringLiteral("%1 分 : 30 秒").arg(c.minutes + 5));
        form.reset();
    }
}

TEST_P(SessionClockTest, TheLastMinuteBlinksOnThreeLabels)
{
    Exam exam;
    exam.fill = true;
    exam.essay = true;
    chooseExam(exam, {{"一", "A", 1, 0, 1}}, "填(1)", {{1, "甲", 5}}, {{1, "論述", 5}});
    openForm();
    // This tick reaches 58:59 and shows nothing; the next one reaches 59:00, where the last minute
    // begins.
    tickTo(*form, 58, 58);
    EXPECT_TRUE(form->FillWarning->isHidden());
    tickTo(*form, 58, 59);
    for (QLabel *label : {form->ClockCheck, form->FillWarning, form->EssayWarning}) {
        // isHidden looks at the label's own state, whereas isVisible would also require every
        // parent to be shown.
        EXPECT_FALSE(label->isHidden());
        EXPECT_EQ(label->text(), QStringLiteral("考試時間到將在無提示下自動繳卷!"));
        EXPECT_EQ(label->font().pointSize(), 9);
    }
    EXPECT_EQ(form->ClockCheck->x(), 370);
    const QString first = form->FillWarning->styleSheet();
    // The style changes on one tick and returns on the next, so a blink takes two seconds.
    form->Timer1Timer();
    EXPECT_NE(form->FillWarning->styleSheet(), first);
    form->Timer1Timer();
    EXPECT_EQ(form->FillWarning->styleSheet(), first);
}

TEST_P(SessionClockTest, AGrantedExtensionGoesOnAndTheNextTimeUpHandsIn)
{
    Exam exam;
    exam.minutes = 20;
    chooseExam(exam, {{"一", "A", 1, 0, 1}});
    signIn(QStringLiteral("4100001"), 1);
    // The row has to match the exam, the candidate and the attempt's examidkey to be granted.
    insertRows("ExamDelayProvider", {row({{"examid", CM1->Examid},
                                          {"Userid", CM1->UserID},
                                          {"ExamDelayTime", 15},
                                          {"ExamCode", CM1->examidkey}})});
    openForm();
    // At 20:00 the 20 minutes are over; the 15 granted make the length 35 and leave 15:00.
    tickTo(*form, 19, 59);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("考試時間延長 15 分已加入，請繼續作答!")});
    EXPECT_EQ(form->ExamLength->text(), "35");
    EXPECT_EQ(form->TimeLeft->text(), QStringLiteral("15 分 : 0 秒"));
    EXPECT_TRUE(form->Timer1->isActive());
    // The extension is used up: its row is gone from the server, so the tick to 35:00 finds none
    // and hands in.
    EXPECT_TRUE(serverTexts("ExamDelayProvider", "Select * from Examdelay where Examid = :Q1", "id",
                            {{"Q1", CM1->Examid}})
                    .isEmpty());

    // No question at all: the paper goes in and the result is shown.
    tickTo(*form, 34, 59);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(form->Paper.MustCheck);
    EXPECT_FALSE(form->NavigationTop.frame->isEnabled());
    EXPECT_TRUE(form->Panel2->isVisible());
    EXPECT_EQ(serverRows("ExamScoreProvider", "ExamScore", "UserName", "Userid"),
              QStringList{QStringLiteral("王小明")});
}

TEST_P(SessionClockTest, AnExtensionWithTheWrongCodeOrTwiceHandsIn)
{
    // One row has a code that is off by one; two rows both have the right code. Neither case
    // extends the exam: the length stays 20 and the paper goes in.
    for (int rows : {1, 2}) {
        SCOPED_TRACE(rows);
        Exam exam;
        exam.minutes = 20;
        chooseExam(exam, {{"一", "A", 1, 0, 1}});
        signIn(QStringLiteral("4100001"), 1);
        QVector<QVariantMap> delays;
        for (int i = 0; i < rows; ++i)
            delays << row({{"examid", CM1->Examid},
                           {"Userid", CM1->UserID},
                           {"ExamDelayTime", 15},
                           {"ExamCode", rows == 1 ? CM1->examidkey + 1 : CM1->examidkey}});
        insertRows("ExamDelayProvider", delays);
        openForm();
        tickTo(*form, 19, 59);
        EXPECT_EQ(form->ExamLength->text(), "20");
        EXPECT_TRUE(form->Paper.MustCheck);
        EXPECT_TRUE(form->Panel2->isVisible());
        form.reset();
    }
}

TEST_P(SessionClockTest, AServerThatCannotAnswerAtTimeUpIsAskedAgain)
{
    Exam exam;
    exam.minutes = 20;
    chooseExam(exam, {{"一", "A", 1, 0, 1}});
    openForm();
    // Stopped only after the form is open, so the question about an extension at 20:00 gets no
    // answer. The timer must stay active and the paper must not go in.
    server->stop();
    tickTo(*form, 19, 59);
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_FALSE(form->Paper.MustCheck);
    // Said once; the clock goes on asking without a word.
    for (int i = 0; i < 10; ++i)
        form->Timer1Timer();
    EXPECT_EQ(dialogs->texts().size(), 1);
    // Ten more ticks take the clock past the end to 20:10, still without a hand-in.
    EXPECT_EQ(form->ElapsedTime->text(), QStringLiteral("20 分 : 10 秒"));
}

TEST_P(SessionClockTest, StaysOfSixSecondsToThreeMinutesAreLogged)
{
    Exam exam;
    chooseExam(exam, {{"一", "A", 1, 0, 1}, {"二", "B", 1, 0, 2}});
    openForm();
    // Stays of 5, 30 and 240 seconds on the first item, in milliseconds. The way back follows at
    // once, so its stay has no length; of the six moves only the 30-second one is logged.
    for (quint32 stay : {5000u, 30000u, 240000u}) {
        environment->workstation().advanceTicks(stay);
        form->Button4Click();
        form->Button3Click();
    }
    EXPECT_EQ(CM1->CDSExamClick->recordCount(), 1);
    EXPECT_EQ(CM1->CDSExamClick->integer(QStringLiteral("clicktime")), 30000);
    // The selector and the answer sheet restart nothing.
    const quint32 entered = CM1->Clicktime;
    environment->workstation().advanceTicks(9000);
    form->ComboBox5->setCurrentIndex(1);
    form->ComboBox5Change();
    EXPECT_EQ(CM1->Clicktime, entered);
}

XUMEXAM_ON_BOTH_BACKENDS(SessionClockTest);

} // namespace
