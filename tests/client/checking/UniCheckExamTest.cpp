/*
 * Drives the checking window TFCheckExam by calling its handlers directly and reading its
 * controls. With AnsCheck set after a hand-in the form opens as the student's review and advances
 * with each timer call. After beTeacher() it opens for grading, where Button5Click() runs the
 * query and Button6, Button3 and Button4 lead to the choice, fill-in and essay views. Prompts are
 * answered from the dialogs script, so answers must be queued before the click that asks for them.
 */
#include "UniCheckExam.h"
#include "AccessibleNameCheck.h"
#include "CheckingFixture.h"
#include "PaperTextBox.h"
#include "ScreenFitCheck.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class UniCheckExamTest : public CheckingFixture
{
};

TEST_P(UniCheckExamTest, TheStudentReviewShowsWrongItemsAndEndsTheProgramAtItsTime)
{
    seedExam({});
    handIn({"4100001", "王小明", {"A", "C"}, {"( 1)肝", ""}, {""}});
    CM1->AnsCheck = true;
    TFCheckExam form;
    form.show();
    EXPECT_TRUE(unnamedControls(form).isEmpty()) << unnamedControls(form).join(", ").toStdString();
    EXPECT_TRUE(form.PanelStudent->isVisible());
    EXPECT_FALSE(form.Button8->isVisible());
    // No real time passes: each direct call is one tick of the timer. The form spreads its start
    // over two ticks, so both are needed before the grid has rows.
    form.Timer1Timer(); // queries
    form.Timer1Timer(); // selects the exam
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("解剖學(期中考)"));
    ASSERT_EQ(form.DBGrid1->rowCount(), 2);
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty()) << "the first item was right";
    // The second answer, C, is wrong, so selecting its row fills the memo that stayed empty for
    // the first item.
    form.DBGrid1->setCurrentCell(1, 0);
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(QStringLiteral("試題編號: ")));
    EXPECT_TRUE(form.Memo1->toPlainText().endsWith(QStringLiteral("### 本試題有圖片資料 ###\n7")));
    // Only the first item counts, 40 of 50.
    EXPECT_EQ(form.EditTotal->text(), QStringLiteral("40.00"));
    EXPECT_EQ(form.LabelCountdown->text(), QStringLiteral("在 297 秒後程式會關閉!"));

    // Ticks through the rest of the countdown by hand. The loop ends only when the form hides
    // itself.
    while (form.isVisible())
        form.Timer1Timer();
    EXPECT_EQ(form.result(), TFCheckExam::EndProgram);
    EXPECT_EQ(dialogs->texts(), QStringList({"檢視時間已到，程式必須關閉!"}));
    // Ending the review also clears the flag that allowed it.
    EXPECT_FALSE(CM1->AnsCheck);
}

TEST_P(UniCheckExamTest, TheTeacherGradesEssaysAndMovesBetweenStudents)
{
    seedExam({});
    handIn({"4100001", "王小明", {"A", "C"}, {"( 1)肝", ""}, {"答一"}});
    handIn({"4100002", "李美華", {"A", "B"}, {"", ""}, {"答二"}});
    beTeacher();
    TFCheckExam form;
    form.show();
    EXPECT_TRUE(unnamedControls(form).isEmpty()) << unnamedControls(form).join(", ").toStdString();
    form.Button5Click();
    ASSERT_EQ(form.ComboBox7->count(), 2);
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" 線上考生人數 2 人")));
    EXPECT_EQ(form.LabelProgress->text(), QStringLiteral("批閱進度: 1/2"));
    // The views ran choice, fill-in, essay: the essay view is left on screen.
    EXPECT_TRUE(form.PanelEssay->isVisible());
    EXPECT_EQ(form.MemoAnswer->toPlainText(), QStringLiteral("答一"));

    // 25 is refused on key release: the box is emptied, and the message is the first one in the
    // list at the end. The 18 that follows is accepted.
    form.EditQScore->setText("25");
    form.EditQScoreKeyUp();
    EXPECT_TRUE(form.EditQScore->text().isEmpty());
    form.EditQScore->setText("18");
    form.Button11Click();
    EXPECT_EQ(form.EditEssay->text(), QStringLiteral("18.00"));

    form.Button19->click(); // next, from the essay view
    EXPECT_EQ(form.LabelProgress->text(), QStringLiteral("批閱進度: 2/2"));
    EXPECT_EQ(form.MemoAnswer->toPlainText(), QStringLiteral("答二"));
    // There is no third student, so this only produces the "last record" message checked below.
    form.Button19->click();

    // Co-grading ends silently when the exam id is left as it was.
    dialogs->answerText("112");
    dialogs->answerText("2");
    // The prompt for the exam id starts with these asterisks, and returning them unchanged counts
    // as giving up.
    dialogs->answerText("*****");
    form.Button15Click();
    EXPECT_TRUE(form.Button15->isEnabled());
    // The script keeps texts in the order shown, so this also proves that giving up added no
    // further message after the third prompt.
    EXPECT_EQ(dialogs->texts(), QStringList({"給分不正確!", "已在最後一筆", "請輸入考試年度",
                                             "請輸入考試學期", "請輸入批改試卷編號"}));
}

TEST_P(UniCheckExamTest, ASecondQueryShowsTheViewsOfItsOwnExams)
{
    seedExam({});
    Exam older;
    older.year = 111;
    // The older exam has only a choice part, so the fill-in and essay buttons enabled by the first
    // query must be switched off again by the second.
    older.fill = older.essay = false;
    seedExam(older);
    beTeacher();
    TFCheckExam form;
    form.show();
    form.Button5Click();
    EXPECT_TRUE(form.Button3->isEnabled());
    form.ComboBox5->setCurrentIndex(1); // 111
    form.Button5Click();
    ASSERT_EQ(form.ComboBox8->count(), 1);
    EXPECT_TRUE(form.Button6->isEnabled());
    EXPECT_FALSE(form.Button3->isEnabled());
    EXPECT_FALSE(form.Button4->isEnabled());
    // Nobody handed in a paper for this exam, so the title says so instead of giving a count.
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("| 目前尚無考生資料")));
}

TEST_P(UniCheckExamTest, EveryViewFitsTheMenusDisplayForTheTeacherAndTheStudent)
{
    seedExam({});
    handIn({"4100001", "王小明", {"A", "C"}, {"( 1)肝", ""}, {"答一"}});
    handIn({"4100002", "李美華", {"A", "B"}, {"", ""}, {"答二"}});
    {
        // The block destroys the teacher's form before the student's is created.
        beTeacher();
        TFCheckExam form;
        form.show();
        form.Button5Click();
        form.Button6Click();
        expectFitsScreen(form, ScreenSize::Menu, "the teacher's choice items");
        form.DBGrid1->setCurrentCell(1, 0);
        form.Button23Click();
        ASSERT_TRUE(form.PanelKey->isVisible());
        expectFitsScreen(form, ScreenSize::Menu, "the key change");
        form.Button3Click();
        expectFitsScreen(form, ScreenSize::Menu, "the fill-in blanks");
        form.Button4Click();
        expectFitsScreen(form, ScreenSize::Menu, "the essays");
        // Two prompts follow the click: the paper version, then a confirmation.
        dialogs->answerText("1");
        dialogs->answerYes();
        form.N1Click();
        ASSERT_TRUE(form.PanelPaperKeys->isVisible());
        expectFitsScreen(form, ScreenSize::Menu, "a paper version's keys");
        dialogs->answerYes();
        form.Button8Click();
        ASSERT_TRUE(form.PanelReport->isVisible());
        expectFitsScreen(form, ScreenSize::Menu, "the score report");
    }
    // The block above ran as the teacher. The review is set up as in the first test, by a hand-in
    // followed by AnsCheck.
    handIn({"4100001", "王小明", {"A", "C"}, {"( 1)肝", ""}, {"答一"}});
    CM1->AnsCheck = true;
    TFCheckExam review;
    review.show();
    review.Timer1Timer();
    review.Timer1Timer();
    ASSERT_EQ(review.DBGrid1->rowCount(), 2);
    expectFitsScreen(review, ScreenSize::Menu, "the student's review");
}

XUMEXAM_ON_BOTH_BACKENDS(UniCheckExamTest);

} // namespace
