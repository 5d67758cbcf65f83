/*
 * Drives the consent form by calling its click and timer slots directly, so waits and countdowns
 * pass in ticks instead of real time. A candidate's path runs from the listing through the choice
 * of a paper and the ticks of Timer1 to the consent panel. From there BitBtn5 leads to the
 * session, to a countdown on Timer2 or to a refusal. The fixture's clock stands at about 09:00, so
 * the start time given to addExam decides which of the three happens. The rehearsal link and the
 * re-entry panel are side entrances to the same session form, whose opening is recorded by class
 * name.
 */
#include "UniConsent.h"
#include "AccessibleNameCheck.h"
#include "ConsentFixture.h"
#include "dialogs/ModalInterceptor.h"
#include "RehearsalExam.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The consent form of a logged-in student, with the rules of the installation in its code page;
// forms it opens modally are recorded and closed again.
class ConsentFormTest : public ConsentFixture
{
protected:
    void SetUp() override
    {
        ConsentFixture::SetUp();
        // A skip or a fatal failure in the base set-up only returns from that function. Without
        // this check the lines below would go on with an environment that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The rules have to be on disk before the form is made: the creation test finds both lines
        // in ListBox1 without any further call.
        QFile rules(environment->folder() + QStringLiteral("/Examrule.txt"));
        ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
        // "一、準時入場" and "二、禁止交談" in Big5
        rules.write(QByteArray::fromHex("a440a142b7c7aec9a44ab3f50d0aa447a142b854a4eea5e6bdcd0d0a"));
        // Closing flushes the buffered bytes, so the form reads the whole file.
        rules.close();
        form = std::make_unique<TFConsent>();
        form->show();
    }

    void TearDown() override
    {
        // The form goes while the environment still stands. After a set-up that returned early
        // there is no form, and resetting the empty pointer does nothing.
        form.reset();
        ConsentFixture::TearDown();
    }

    // Asks about visibility relative to the form, so a hidden parent in between counts as hidden,
    // while the form itself may be closed.
    bool shown(const QWidget *widget) const { return widget->isVisibleTo(form.get()); }

    bool anyTimerActive() const
    {
        return form->Timer1->isActive() || form->Timer2->isActive() || form->Timer3->isActive();
    }

    // Lists, chooses the first paper and waits out the paper load.
    void chooseFirstPaper()
    {
        // The listing selects nothing, so the index is set here before BitBtn1Click. A failed
        // assertion leaves only this helper; the calling test carries on.
        form->Button1Click();
        ASSERT_GE(form->ComboBox1->count(), 1);
        form->ComboBox1->setCurrentIndex(0);
        form->BitBtn1Click();
        waitForThePaper();
    }

    void waitForThePaper()
    {
        // At most two ticks: a load that never ends fails the assertion below instead of looping
        // for ever.
        for (int tick = 0; tick < 2 && form->Timer1->isActive(); ++tick)
            form->Timer1Timer();
        ASSERT_TRUE(shown(form->PanelConsent));
    }

    // Declared before the interceptor, which writes to it, and destroyed after it. The form comes
    // last and therefore goes first.
    QStringList opened;
    ModalInterceptor interceptor{
        [this](QDialog &shownForm) { opened << QString::fromLatin1(shownForm.metaObject()->className()); }};
    std::unique_ptr<TFConsent> form;
};

TEST_P(ConsentFormTest, CreationSwitchesTheDisplayAndShowsTheCoveredSelection)
{
    EXPECT_EQ(form->size(), QSize(1008, 730));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("試題下載|使用者: 陳小華|學/職號: 5001"));
    // On an empty list value(0) gives an invalid size, so a missing switch of the display fails
    // the comparison and does not crash.
    EXPECT_EQ(environment->workstation().displayModes().value(0), QSize(1024, 768));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0xa6, 0xca, 0xf0));
    EXPECT_FALSE(anyTimerActive());
    EXPECT_TRUE(shown(form->PanelCover));
    EXPECT_FALSE(shown(form->PanelConsent));
    EXPECT_FALSE(shown(form->PanelReEntry));
    EXPECT_FALSE(shown(form->ListBox1));
    // Fatal, because item(1) would be null in a shorter list and the next line dereferences it.
    ASSERT_EQ(form->ListBox1->count(), 2);
    EXPECT_EQ(form->ListBox1->item(1)->text(), QStringLiteral("二、禁止交談"));
    EXPECT_EQ(form->LabelDrive->text(), QStringLiteral("暫存USB磁碟"));
    EXPECT_EQ(unnamedControls(*form), QStringList());
    EXPECT_EQ(form->ComboBox6->accessibleName(), QStringLiteral("考生系所"));
    EXPECT_EQ(form->BitBtn5->accessibleName(), QStringLiteral("我已閱讀上述須知必同意遵守"));
}

TEST_P(ConsentFormTest, AStudentGoesFromTheListingThroughTheCountdown)
{
    // Five minutes ahead of the clock: inside the ten minutes in which the paper may be fetched,
    // but before the start, hence a countdown.
    const int examid = addExam(at(9, 5));
    addItems(examid, {{"甲", 1, 1, 1, 1}});

    form->Button1Click();
    EXPECT_FALSE(shown(form->PanelCover));
    EXPECT_EQ(form->CourseList, QStringList{QString::number(examid)});
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form->ComboBox6->currentText(), QStringLiteral("資訊工程學系"));
    // Nothing chosen: the form stays as it was.
    form->BitBtn1Click();
    EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("未選試卷或沒有試卷可進行考試!"));
    EXPECT_TRUE(shown(form->PanelSelect));

    environment->workstation().setTickCount(1); // a wait of two seconds
    form->ComboBox1->setCurrentIndex(0);
    form->BitBtn1Click();
    EXPECT_FALSE(shown(form->PanelSelect));
    EXPECT_EQ(form->ComboBox4->currentText(), QStringLiteral("計算機概論"));
    EXPECT_EQ(form->LabelDrive->text(), QStringLiteral("暫存USB磁碟:  "));
    EXPECT_TRUE(shown(form->ListBox1));
    EXPECT_EQ(form->ListBox1->currentRow(), 0);
    EXPECT_EQ(form->EditStatus->text(), QStringLiteral("我的電腦現在時間: 09:00:00"));
    EXPECT_TRUE(form->Timer3->isActive());
    form->Timer1Timer();
    EXPECT_FALSE(shown(form->PanelConsent));
    form->Timer1Timer();
    EXPECT_TRUE(shown(form->PanelConsent));
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(CM1->TestVersion, QStringLiteral("2"));

    form->BitBtn5Click();
    EXPECT_EQ(form->BitBtn5->text(), QStringLiteral("試卷已成功下載!"));
    EXPECT_FALSE(form->BitBtn5->isEnabled());
    EXPECT_TRUE(shown(form->BitBtn6));
    EXPECT_FALSE(form->Timer3->isActive());
    ASSERT_TRUE(form->Timer2->isActive());
    form->Timer2Timer();
    // From 09:00 to 09:05 there are at most 300 seconds. The tick above and the running clock take
    // a few, so the test asks for more than 240 and reads the exact figure from the bar.
    const int remaining = form->ProgressBar2->maximum() - form->ProgressBar2->value();
    EXPECT_GT(remaining, 4 * 60);
    EXPECT_EQ(form->EditStatus->text(), QStringLiteral("進行考試剩餘時間 %1 秒").arg(remaining));
    // Bounded by the figure just read, 299 for example giving at most 300 ticks, so a countdown
    // that never stops shows up in the check below.
    for (int tick = 0; tick <= remaining && form->Timer2->isActive(); ++tick)
        form->Timer2Timer();
    // The countdown is over before the server's clock reaches the start: the candidate starts
    // the session once it has.
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(form->isVisible());
    // The one message is the early one about no paper being chosen; the end of the countdown adds
    // none.
    EXPECT_EQ(dialogs->texts().size(), 1);
}

TEST_P(ConsentFormTest, AStartedExamOpensTheSessionAndClosesTheForm)
{
    // Two minutes past the start, so BitBtn5 goes straight to the session without a countdown.
    addExam(at(8, 58));
    chooseFirstPaper();
    form->BitBtn5Click();
    EXPECT_EQ(opened, QStringList{"TFQuestion"});
    EXPECT_FALSE(form->isVisible());
    // The form closes as the session did: here without a hand-in.
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_FALSE(anyTimerActive());
}

TEST_P(ConsentFormTest, ARefusalLeavesTheFormWhereItWas)
{
    // Twelve minutes ahead, outside the ten-minute limit that the message names.
    addExam(at(9, 12));
    chooseFirstPaper();
    form->BitBtn5Click();
    EXPECT_EQ(dialogs->texts(), QStringList{"考試前 10 分鐘未到，目前不能下載試題!"});
    EXPECT_EQ(form->BitBtn5->text(), QStringLiteral("我已閱讀上述須知必同意遵守"));
    EXPECT_TRUE(form->BitBtn5->isEnabled());
    EXPECT_FALSE(shown(form->BitBtn6));
    // The clock display goes on after a refusal; a successful download stops it.
    EXPECT_TRUE(form->Timer3->isActive());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_P(ConsentFormTest, TheRehearsalLinkLeadsToTheRehearsalAtAnyTime)
{
    // Yesterday's date shows that the start time does not matter here. The row carries the fixed
    // rehearsal number, by which the link finds it.
    addExam(at(8, 0).addDays(-1), {{"examid", RehearsalExam::Examid}});
    form->LinkPracticeClick();
    EXPECT_TRUE(form->TestFlag);
    EXPECT_FALSE(shown(form->LinkPractice));
    // The link skips the listing and starts the paper load itself, so only the wait is left to do.
    waitForThePaper();
    form->BitBtn5Click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(form->Timer2->isActive());
    ASSERT_TRUE(shown(form->BitBtn6));
    form->BitBtn6Click();
    EXPECT_EQ(opened, QStringList{"TFQuestion"});
}

TEST_P(ConsentFormTest, APaperFromTheListIsNeverTheRehearsalAfterARefusedOne)
{
    addExam(at(9, 5));
    form->LinkPracticeClick(); // there is no rehearsal exam here
    EXPECT_TRUE(form->TestFlag);
    chooseFirstPaper();
    // The refused link left the flag set. Choosing from the list has to clear it, or a real exam
    // would run as a rehearsal.
    EXPECT_FALSE(form->TestFlag);
}

TEST_P(ConsentFormTest, TheExamOfficeReEntersACandidateBehindThePasswordAndAStaffCode)
{
    const int examid = addExam(at(8, 30));
    addItems(examid, {{"甲", 1, 1, 1, 1}});
    insertRows(
        "DSPExamOrderSequence",
        {row({{"Examid", examid}, {"Userid", "5001"}, {"OrderSequence", 4}, {"Examtime", at(8, 31)}})});

    // An empty answer leaves.
    dialogs->answerText(QString());
    form->N1Click();
    EXPECT_FALSE(shown(form->PanelReEntry));

    // The answers are used up in order within one click: a wrong and a right password, then a
    // wrong and a right staff code. With the empty answer as box 0, the first question for the
    // code is box 3, which is checked below.
    dialogs->answerText(QStringLiteral("proctor-78"));
    dialogs->answerText(QStringLiteral("proctor-77"));
    dialogs->answerText(QStringLiteral("135790"));
    dialogs->answerText(QStringLiteral("246810"));
    form->N1Click();
    ASSERT_TRUE(shown(form->PanelReEntry));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (const auto &box : dialogs->shown())
        EXPECT_TRUE(box.masked);
    EXPECT_EQ(dialogs->shown().value(3).caption, QStringLiteral("試務人員"));
    EXPECT_EQ(form->MEditReCode->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->EditReMinutes->text(), QStringLiteral("15"));

    form->EditReExamid->setText(QString::number(examid));
    form->MEditReCode->setText(QStringLiteral("100000"));
    form->BitBtn7Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("試卷資訊錯誤!請重新輸入"));
    EXPECT_TRUE(shown(form->PanelReEntry));

    form->MEditReCode->setText(QString::number(examidkeyOf(examid)));
    form->BitBtn7Click();
    EXPECT_EQ(opened, QStringList{"TFQuestion"});
    // The version comes from the OrderSequence of 4 in the row inserted above, so the candidate
    // gets the same paper back.
    EXPECT_EQ(CM1->TestVersion, QStringLiteral("4"));
    // Closed, the form is no longer on top.
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// In the form's own modal run: a form that hid itself to go on top would end it.
TEST_P(ConsentFormTest, TheReEntryPanelShowsInTheFormsOwnModalRun)
{
    dialogs->answerText(QStringLiteral("proctor-77"));
    dialogs->answerText(QStringLiteral("246810"));
    bool panelShown = false;
    bool stillRunning = false;
    // Fires once exec() below runs its event loop. The inner wait of 50 ms lets pending window
    // events be handled before the state is read.
    QTimer::singleShot(0, form.get(), [&] {
        form->N1Click();
        QTimer::singleShot(50, form.get(), [&] {
            panelShown = shown(form->PanelReEntry);
            stillRunning = form->isVisible() && form->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            form->done(5);
        });
    });
    // A dialog that was merely hidden would return 0, so 5 proves that the run lasted until
    // done(5).
    EXPECT_EQ(form->exec(), 5);
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(stillRunning);
}

TEST_P(ConsentFormTest, LeavingStopsEveryTimerAndGoesBackToTheMenu)
{
    addExam(at(9, 5));
    form->Button1Click();
    form->ComboBox1->setCurrentIndex(0);
    form->BitBtn1Click();
    EXPECT_TRUE(anyTimerActive());
    // Clicks the real button, so the connection to its slot is tested too.
    form->BitBtn4->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_FALSE(anyTimerActive());
}

XUMEXAM_ON_BOTH_BACKENDS(ConsentFormTest);

} // namespace
