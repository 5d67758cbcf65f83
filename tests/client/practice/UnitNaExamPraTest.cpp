/*
 * Exercises the practice exam window together with its selection dialog and its answer sheet, with
 * each test run on both backends. The fixture builds the sheet first and publishes it through the
 * global FNaAnswer, then openPractice draws a paper and opens the window on it. Tests press
 * buttons or call the handlers directly, then read back the labels, the recorded dialog texts, the
 * received mail and the server's rows. Answers to dialogs are queued beforehand, in the order in
 * which the questions will take them.
 */
#include "UnitNaExamPra.h"
#include "AccessibleNameCheck.h"
#include "dialogs/ModalInterceptor.h"
#include "PaperNavigation.h"
#include "PracticeFixture.h"
#include "ScreenFitCheck.h"
#include "ServerMailAccount.h"
#include "UniNaAnsStatus.h"
#include "UniPraQzit.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace xumexam::test {
namespace {

// Compared for equality with the text the window asks, so the blank after the question mark
// counts. If it differed, the callback below would not run.
const QString kConfirmCheck = QStringLiteral("確定要核對考卷了嗎? ");
const QString kLeave =
    QStringLiteral("你確定要離開本系統嗎?  若尚未核對成績請按 [NO] 若確定已核對成績請按 [Yes]");

// Runs something while a question with the given text is open, then answers it as scripted.
class DialogsDuringQuestion : public Dialogs
{
public:
    // The scripted dialogs are held by reference and must outlive this object.
    DialogsDuringQuestion(Dialogs &scripted, QString question, std::function<void()> during)
        : m_scripted(scripted), m_question(std::move(question)), m_during(std::move(during)), m_current(this)
    {}
    void showMessage(const QString &text) override { m_scripted.showMessage(text); }
    Answer messageDlg(const QString &text, Kind kind) override
    {
        // The callback is emptied before it runs, so it runs at most once, even if it raises the
        // same question again. It also runs before the scripted answer is fetched, so questions
        // raised inside it take the earlier answers in the queue.
        if (text == m_question && m_during)
            std::exchange(m_during, nullptr)();
        return m_scripted.messageDlg(text, kind);
    }
    QString inputBox(const QString &caption, const QString &prompt, const QString &preset) override
    {
        return m_scripted.inputBox(caption, prompt, preset);
    }
    bool inputQuery(const QString &caption, const QString &prompt, QString &value, bool masked) override
    {
        return m_scripted.inputQuery(caption, prompt, value, masked);
    }

private:
    Dialogs &m_scripted;
    QString m_question;
    std::function<void()> m_during;
    // As the last member, it is built after the callback and question are in place and is
    // destroyed before them.
    CurrentScope<Dialogs> m_current;
};

class UnitNaExamPraTest : public PracticeFixture
{
protected:
    void SetUp() override
    {
        PracticeFixture::SetUp();
        // A skip or fatal failure in the base only returns from the base, so it has to be asked
        // for here before any window is built.
        if (IsSkipped() || HasFatalFailure())
            return;
        sheet = std::make_unique<TFNaAnswer>();
        FNaAnswer = sheet.get();
    }

    void TearDown() override
    {
        // The window goes while the sheet still exists, and the global is cleared before the sheet
        // is deleted, so it does not point at a destroyed object.
        form.reset();
        FNaAnswer = nullptr;
        sheet.reset();
        PracticeFixture::TearDown();
    }

    // Draws every item of the course at random and opens the practice on them; its clock ticks
    // only when a test calls Timer1Timer.
    void openPractice(int items)
    {
        addItems(numberedItems(items));
        PracticeSelection selection(context());
        // The window is handed no paper, so the draw has to succeed first. A failed assertion
        // returns from this helper alone and leaves form null for the caller.
        ASSERT_EQ(selection.drawRandom("藥理學").step, PracticeSelection::Drawn);
        form = std::make_unique<TFNaExamPra>();
        form->show();
        form->Timer1->stop();
    }

    void choose(const QString &letter)
    {
        // click() goes through the button's signals as a student's click would. The letter must
        // map to an existing button, since QButtonGroup gives null for an unknown id.
        form->RadioGroup2->button(PaperNavigation::answerIndex(letter))->click();
    }

    int scoreRows()
    {
        // Asks the server rather than the window, so a row counts only once the check has been
        // stored.
        return int(serverColumn("ExamScoreProvider", "Select * from ExamScore where Userid = :Q1", "id",
                                {{"Q1", CM1->UserID}})
                       .size());
    }

    QStringList serverArguments() const override { return mail.serverArguments(); }

    // Mutable so that the const serverArguments() can use it as a non-const object.
    mutable ServerMailAccount mail;
    std::unique_ptr<TFNaAnswer> sheet;
    std::unique_ptr<TFNaExamPra> form;
};

TEST_P(UnitNaExamPraTest, AHundredItemPracticeShowsEightyCellsAndReachesTheRestThroughTheLists)
{
    beStudent("醫學系");
    openPractice(100);
    EXPECT_EQ(form->ItemCount->text(), "100");
    EXPECT_EQ(form->ExamLength->text(), "120");
    EXPECT_EQ(form->ComboBox5->count(), 100);
    ASSERT_NE(FNaAnswer->answerLabel(80), nullptr);
    EXPECT_EQ(FNaAnswer->answerLabel(81), nullptr);
    EXPECT_TRUE(unnamedControls(*form).isEmpty()) << unnamedControls(*form).join(", ").toStdString();
    EXPECT_TRUE(unnamedControls(*FNaAnswer).isEmpty());
    // The practice's own captions; its bare "||" are named by where they go.
    for (const TFNaExamPra::NavigationGroup &group : {form->NavigationTop, form->NavigationBottom}) {
        ASSERT_NE(group.cancel, nullptr);
        EXPECT_EQ(QStringList({group.first->text(), group.prior->text(), group.next->text(),
                               group.last->text(), group.cancel->text()}),
                  QStringList({"||", "<=上一題", "下一題=>", "||", "取消作答"}));
        EXPECT_EQ(QStringList({group.first->accessibleName(), group.last->toolTip()}),
                  QStringList({"到第一題", "到最後一題"}));
    }

    // List indexes start at 0 and item numbers at 1, so index 89 is item 90, which lies beyond the
    // eighty cells. markAt and the sheet's own list count from 0 as well.
    form->ComboBox5->setCurrentIndex(89);
    form->ComboBox5Change();
    EXPECT_EQ(form->ItemNumber->text(), "90");
    choose("C");
    form->RadioGroup1->button(1)->click();
    EXPECT_EQ(form->AnsweredCount->text(), "1");
    EXPECT_EQ(form->session().paper().markAt(89), QStringLiteral("●"));
    form->BitBtn1Click();
    EXPECT_TRUE(FNaAnswer->isVisible());
    EXPECT_EQ(FNaAnswer->ComboBox1->count(), 100);
    EXPECT_EQ(FNaAnswer->ComboBox1->itemText(89), QStringLiteral("90. ( C● )"));
    FNaAnswer->ComboBox1->setCurrentIndex(4);
    FNaAnswer->ComboBox1Change();
    EXPECT_FALSE(FNaAnswer->isVisible());
    EXPECT_EQ(form->ItemNumber->text(), "5");

    // "取消作答" on an item without answer, then on the answered one.
    form->Button9Click();
    EXPECT_EQ(form->AnsweredCount->text(), "1");
    form->ComboBox5->setCurrentIndex(89);
    form->ComboBox5Change();
    EXPECT_TRUE(form->AnswerMarker->isVisibleTo(form.get()));
    form->NavigationBottom.cancel->click();
    EXPECT_EQ(form->AnsweredCount->text(), "0");
    EXPECT_EQ(form->UnansweredCount->text(), "100");
    // QButtonGroup reports -1 when no button is checked. The mark group instead falls back to its
    // entry for no mark.
    EXPECT_EQ(form->RadioGroup2->checkedId(), -1);
    EXPECT_EQ(form->RadioGroup1->checkedId(), PaperNavigation::NoMarkEntry);
    EXPECT_FALSE(form->AnswerMarker->isVisibleTo(form.get()));
}

TEST_P(UnitNaExamPraTest, TheLengthReachedChecksOnceEvenWhileTheStudentsConfirmationIsOpen)
{
    openPractice(3);
    choose("A");
    // Runs 3599 ticks, one short of the hour: 59 × 60 + 59, hence the 59 minutes and 59 seconds
    // shown below.
    for (int second = 1; second < 60 * 60; ++second)
        form->Timer1Timer();
    EXPECT_EQ(scoreRows(), 0);
    EXPECT_EQ(form->ElapsedTime->text(), QStringLiteral("59 分 : 59 秒"));

    // The last second passes while "確定要核對考卷了嗎?" waits; Yes afterwards checks nothing more.
    DialogsDuringQuestion interleaved(*dialogs, kConfirmCheck, [this] { form->Timer1Timer(); });
    dialogs->answerNo();  // the result box: no mail
    dialogs->answerNo();  // and not leaving yet
    dialogs->answerYes(); // the confirmation
    form->BitBtn3Click();
    EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("考試時間已到，開始核對成績!"));
    EXPECT_TRUE(dialogs->texts().value(1).startsWith(QStringLiteral("成績核對如下: | 考試總分: 2.00")));
    EXPECT_EQ(dialogs->texts().value(2), kLeave);
    // Asked first but recorded last, because the wrapper passes the question on only after the
    // callback's three dialogs are done.
    EXPECT_EQ(dialogs->texts().value(3), kConfirmCheck);
    EXPECT_EQ(dialogs->texts().size(), 4);
    // A single row shows that the late Yes did not store a second score.
    EXPECT_EQ(scoreRows(), 1);
    EXPECT_EQ(serverColumn("NaExamProvider", "Select * from NaExam order by id", "usedN"),
              (QVariantList{1, 1, 1}));
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->NavigationTop.frame->isEnabled());
    EXPECT_FALSE(form->ComboBox5->isEnabled());
}

TEST_P(UnitNaExamPraTest, TheStudentsCheckMailsThePaperAndClosesThePractice)
{
    storeStudentsAddress(CM1->UserEmail);
    openPractice(2);
    choose("A");
    form->Button4Click();
    EXPECT_EQ(form->ItemNumber->text(), "2");
    form->Button4Click(); // the last item: a beep, no move
    EXPECT_EQ(form->ItemNumber->text(), "2");
    dialogs->answerYes(); // the confirmation
    dialogs->answerYes(); // the result box: mail it
    form->BitBtn3Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("考卷已成功 Email 送出!"));
    // Asserted rather than expected, because first() on an empty list is undefined.
    ASSERT_EQ(mail.received().size(), 1);
    EXPECT_EQ(mail.received().first().parts.value(1).fileName, QStringLiteral("4100004ExamPaper.pdf"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(CM1->CDSNaExam->isActive());
}

TEST_P(UnitNaExamPraTest, TheSelectionOpensThePracticeOnAKeywordPaper)
{
    addCourses("牙醫學系", {"口腔解剖學", "藥理學"});
    addItems(numberedItems(4));
    TFPraQuiz selection;
    selection.show();
    EXPECT_TRUE(unnamedControls(selection).isEmpty()) << unnamedControls(selection).join(", ").toStdString();
    EXPECT_EQ(selection.windowTitle(), QStringLiteral("國考練習選題頁面 |使用者: 林佳穎| 學/職號: 4100004"));
    EXPECT_EQ(selection.ComboBox1->count(), 7);
    EXPECT_EQ(selection.ComboBox1->currentText(), "112");
    EXPECT_EQ(selection.ComboBox2->currentText(), QStringLiteral("藥理學"));
    EXPECT_EQ(selection.ComboBox4->currentIndex(), -1);
    EXPECT_EQ(selection.ComboBox3->currentText(), QStringLiteral("第1試"));

    int opened = 0;
    // The cast to a reference throws if some other dialog opens, which fails the test. The counter
    // shows that the refused Button2Click opened nothing.
    ModalInterceptor intercept([&](QDialog &practice) {
        ++opened;
        auto &session = dynamic_cast<TFNaExamPra &>(practice);
        EXPECT_EQ(session.ItemCount->text(), "4");
        EXPECT_EQ(session.CourseBox->currentText(), QStringLiteral("關鍵詞: 題+"));
        session.Timer1->stop();
    });
    selection.Button2Click();
    EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("請選擇考試科目!"));
    selection.Edit1->setText("題");
    selection.Button3Click();
    EXPECT_EQ(dialogs->texts().value(1), QStringLiteral("試題共 4題， 總分為 8.00 分"));
    EXPECT_EQ(opened, 1);
}

TEST_P(UnitNaExamPraTest, TheSelectionAndThePracticeFitTheMenusDisplay)
{
    addCourses("牙醫學系", {"口腔解剖學", "藥理學"});
    TFPraQuiz selection;
    // A maximized or full-screen window would not keep the size given next, so the state is
    // cleared first.
    selection.setWindowState(Qt::WindowNoState);
    selection.resize(ScreenSize::Menu);
    selection.show();
    expectFitsScreen(selection, ScreenSize::Menu, "the selection");
    openPractice(100);
    form->setWindowState(Qt::WindowNoState);
    form->resize(ScreenSize::Menu);
    expectFitsScreen(*form, ScreenSize::Menu, "the practice");
}

XUMEXAM_ON_BOTH_BACKENDS(UnitNaExamPraTest);

} // namespace
} // namespace xumexam::test
