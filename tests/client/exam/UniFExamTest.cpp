/*
 * Tests the exam session form on an attempt prepared by the fixture: what creation shows, the
 * moves between choice items, the fill-in and essay pages, a lost server and closing. A test calls
 * chooseExam first, adds any CM1 values or files that creation should find, and then opens the
 * form. Clicks go partly through the buttons and partly straight to the slots. Results are read
 * from the widgets, the form's Paper, CM1, the recorded dialogs and the working folder. Tests that
 * need a second exam destroy the first form before choosing it.
 */
#include "UniFExam.h"
#include "AccessibleNameCheck.h"
#include "forms/WindowStyle.h"
#include "PaperFixture.h"
#include "PaperTextBox.h"
#include "PicturePanel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The session form on the attempt the fixture prepared, shown offscreen.
class SessionFormTest : public PaperFixture
{
protected:
    void TearDown() override
    {
        // The form is destroyed before the fixture takes down what it prepared for it.
        form.reset();
        PaperFixture::TearDown();
    }

    void openForm(bool rehearsal = false)
    {
        // The new form is constructed before the assignment deletes an old one. A test that opens
        // twice therefore resets the pointer first, so that two session forms never exist
        // together.
        form = std::make_unique<TFQuestion>(rehearsal);
        form->show();
    }

    // Joins the entries into one string, so a failure prints the whole list. An empty box gives an
    // empty string.
    static QString comboEntries(const QComboBox *box)
    {
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        return entries.join(',');
    }

    // Makes a small but readable bitmap under the name the form looks for, the picture number with
    // .bmp, so 41 becomes 41.bmp.
    void writePicture(int id)
    {
        QImage picture(6, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(workingFile(QString::number(id) + ".bmp"), "BMP"));
    }

    // Creates an empty file, enough where only its existence counts; the file is closed when the
    // function returns.
    void touch(const QString &name)
    {
        QFile file(workingFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    std::unique_ptr<TFQuestion> form;
};

TEST_P(SessionFormTest, CreationShowsTheSessionTheFirstItemAndTheNotice)
{
    Exam exam;
    exam.fill = true;
    exam.email = 1;
    // An item row holds the question, the key, the points, the picture number (0 for none) and the
    // place in the order. The first item thus shows 2 points and the counters start at 0 answered
    // and 2 open.
    chooseExam(exam, {{"一加一", "B", 2, 0, 1}, {"二加二", "D", 3, 0, 2}});
    CM1->SaveArray[2] = 1;
    openForm();

    EXPECT_EQ(form->windowTitle(), QStringLiteral("電腦化測驗試題頁面"));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(environment->workstation().displayModes().value(0), QSize(1024, 768));
    EXPECT_EQ(unnamedControls(*form), QStringList());

    EXPECT_EQ(comboEntries(form->YearBox), "112");
    EXPECT_EQ(comboEntries(form->DeptBox), QStringLiteral("資訊工程學系"));
    EXPECT_EQ(comboEntries(form->CourseBox), QStringLiteral("計算機概論"));
    EXPECT_EQ(comboEntries(form->SemesterBox), "2");
    EXPECT_EQ(comboEntries(form->TypeBox), QStringLiteral("期中考"));
    EXPECT_EQ(form->StudentId->text(), "s1001");
    EXPECT_EQ(form->StudentName->text(), QStringLiteral("王小明"));
    EXPECT_EQ(form->ExamLength->text(), "60");
    EXPECT_EQ(form->ItemCount->text(), "2");
    EXPECT_EQ(form->AnsweredCount->text(), "0");
    EXPECT_EQ(form->UnansweredCount->text(), "2");
    EXPECT_EQ(comboEntries(form->ComboBox5), "1,2");
    EXPECT_EQ(form->ItemNumber->text(), "1");
    EXPECT_EQ(form->ItemPoints->text(), "2");
    EXPECT_EQ(form->QuestionText->toPlainText(), QStringLiteral("一加一"));
    EXPECT_EQ(form->ChoiceText[3]->toPlainText(), QStringLiteral("一加一 D"));
    EXPECT_EQ(form->Paper.QAns, QStringList({"", ""})) << "the keys come at the hand-in";
    // A button group reports -1 when no button is checked, so no answer is preselected.
    EXPECT_EQ(form->RadioGroup2->checkedId(), -1);
    EXPECT_FALSE(form->AnswerMarker->isVisible());
    EXPECT_TRUE(form->NavigationTop.frame->isEnabled());
    // The two bars have to carry the same captions, since either may be used for a move.
    for (const TFQuestion::NavigationGroup &group : {form->NavigationTop, form->NavigationBottom}) {
        EXPECT_EQ(
            QStringList({group.first->text(), group.prior->text(), group.next->text(), group.last->text()}),
            QStringList({"||第一題", "⇚上一題", "下一題⇛", "最後題||"}));
        EXPECT_EQ(group.cancel, nullptr);
    }
    EXPECT_FALSE(form->Button25->isVisible());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_EQ(form->ExamTimes->text(), QStringLiteral("開始時間: 09:00:00 || 可繳卷時間: 09:30:00 後 ||"));
    EXPECT_EQ(form->CopyDrives->text(), QStringLiteral("暫存USB磁碟:  E:\\ "));
    EXPECT_TRUE(form->Decoration->isVisible());
    EXPECT_EQ(form->Image6->size(), QSize(34, 27));
    // Nothing but the multiple-choice page is shown at the start.
    for (QWidget *panel :
         {static_cast<QWidget *>(form->FillPage), static_cast<QWidget *>(form->EssayPage),
          static_cast<QWidget *>(form->SpecialPanel), static_cast<QWidget *>(form->ItemPicture)})
        EXPECT_FALSE(panel->isVisible()) << panel->objectName().toStdString();

    // Called directly, so the check does not depend on the platform activating the window.
    form->FormActivate();
    // The points are those of the exam's parts, not sums over the rows: the two items above add up
    // to 5, while the line says 70.
    EXPECT_EQ(
        form->InformationLine->text(),
        QStringLiteral(
            "本項考試重要訊息: (1). 本項考試除選擇題 2 題外(配分: 70)，尚有填充試題 1 份(配分: 10)   (2). "
            "老師授權Email試卷核對   (3). 考試後不提供試題核對"));
    // Follows the parts of the exam: fill is set, essay is not, so only the fill-in page can be
    // opened.
    EXPECT_TRUE(form->Button1->isEnabled());
    EXPECT_FALSE(form->Button11->isEnabled());
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_P(SessionFormTest, ACandidateStartingLateSeesTheTimeSinceTheStartAndTheRehearsalNone)
{
    Exam exam;
    // Twelve minutes before the fixture's 09:00, which gives the 12 elapsed minutes below.
    exam.start = QDateTime(QDate(2024, 2, 1), QTime(8, 48));
    exam.minutes = 20;
    chooseExam(exam, {{"一", "A", 1, 0, 1}});
    openForm();
    EXPECT_EQ(form->Elapsed.ExamMin, 12);
    // Only the minutes are compared, as the seconds depend on when the form was made.
    EXPECT_TRUE(form->ElapsedTime->text().startsWith(QStringLiteral("12 分 : ")));
    // This 20-minute exam can be handed in only after its full length, 08:48 to 09:08. The
    // 60-minute one in the creation test can be after 30 minutes.
    EXPECT_EQ(form->ExamTimes->text(), QStringLiteral("開始時間: 08:48:00 || 可繳卷時間: 09:08:00 後 ||"));

    form.reset();
    chooseExam(exam, {{"一", "A", 1, 0, 1}});
    // The rehearsal counts from its own opening, whatever the start time of the exam.
    openForm(true);
    EXPECT_EQ(form->Elapsed.ExamMin, 0);
    EXPECT_EQ(form->ElapsedTime->text(), QStringLiteral("0 分 : 0 秒"));
}

TEST_P(SessionFormTest, ItemsAreShownInTheOrderOfTheOpenItemsWithTheirPictures)
{
    // Only picture 41 is put on disk, before the form opens; 42 stays without a file.
    writePicture(41);
    Exam exam;
    exam.fill = exam.essay = true;
    // Paper version 1 orders by OrderbyB; item 42's picture file was never downloaded.
    chooseExam(exam, {{"第三", "C", 1, 42, 3}, {"第一", "A", 2, 0, 1}, {"第二", "B", 2.5, 41, 2}});
    openForm();
    // Checks the layout as a whole. With a picture, question and choices shrink from 960 to 590,
    // because the panel begins at 660 and wider text would run into it.
    const auto shows = [&](const QString &question, int width, bool panel) {
        EXPECT_EQ(form->QuestionText->toPlainText(), question);
        EXPECT_EQ(form->QuestionText->width(), width) << question.toStdString();
        for (PaperTextBox *choice : form->ChoiceText)
            EXPECT_EQ(choice->width(), width) << question.toStdString();
        EXPECT_EQ(form->ItemPicture->isVisible(), panel) << question.toStdString();
        if (panel) {
            EXPECT_EQ(form->ItemPicture->geometry(), QRect(660, 220, 360, 340));
        }
    };
    shows(QStringLiteral("第一"), 960, false);

    form->NavigationTop.next->click();
    shows(QStringLiteral("第二"), 590, true);
    EXPECT_EQ(form->ItemNumber->text(), "2");
    EXPECT_EQ(form->ComboBox5->currentIndex(), 1);
    EXPECT_EQ(form->ItemPoints->text(), "2.5");
    EXPECT_FALSE(form->ItemPicture->picture().isNull());

    form->Button4Click();
    shows(QStringLiteral("第三"), 590, true);
    // A picture number without a file still narrows the text and opens the panel. The panel has to
    // be empty, not left with picture 41 of the item before.
    EXPECT_TRUE(form->ItemPicture->picture().isNull());

    // "下一題⇛" on the last item stays there and names what the paper has left.
    form->Button4Click();
    shows(QStringLiteral("第三"), 590, true);
    EXPECT_EQ(form->ItemNumber->text(), "3");
    form->NavigationBottom.last->click();
    // The next and last buttons word the message slightly differently, so the list also shows
    // which of them spoke first.
    EXPECT_EQ(dialogs->texts(), QStringList({"已到選擇題最後一題，本試卷尚有填充及問答題!",
                                             "已到選擇題最後一題，本試卷尚有填充題及問答題!"}));

    form->NavigationBottom.prior->click();
    shows(QStringLiteral("第二"), 590, true);
    form->NavigationTop.first->click();
    shows(QStringLiteral("第一"), 960, false);
    EXPECT_EQ(form->ComboBox5->currentIndex(), 0);
    // On the first item the prior button stays where it is and says nothing; the count of two
    // messages at the end confirms it.
    form->Button3Click();
    EXPECT_EQ(form->ItemNumber->text(), "1");

    // An index set in code is not a user's choice, for which the combo box would emit activated,
    // so the slot is called by hand.
    form->ComboBox5->setCurrentIndex(2);
    form->ComboBox5Change();
    shows(QStringLiteral("第三"), 590, true);
    EXPECT_EQ(form->ItemNumber->text(), "3");
    EXPECT_EQ(dialogs->texts().size(), 2);
}

TEST_P(SessionFormTest, TheNeighbourButtonsKeepTheAnswerAndShowTheItemsAnswerAndMark)
{
    Exam exam;
    chooseExam(exam, {{"一", "A", 1, 0, 1}, {"二", "B", 1, 0, 2}});
    openForm();
    // Set after the form is open, so the move has to pick these up and not the creation. Only the
    // second item, index 1, gets a mark.
    CM1->ItemC = {0, 1};
    form->Paper.setMarkAt(1, "●");
    // A fixed tick count lets the recorded click time be compared exactly.
    environment->workstation().setTickCount(5000);
    form->RadioGroup2->button(1)->setChecked(true);

    form->Button4Click();
    // Button 1 stands for B, counting from 0 for A. The answer is kept under the item that was
    // left, and the second stays empty.
    EXPECT_EQ(form->Paper.answersInOrder(), QStringList({"B", ""}));
    EXPECT_EQ(CM1->Clicktime, 5000u);
    // The second item has no answer yet. If the selection were not cleared, the B of the first
    // would seem to belong to it.
    EXPECT_EQ(form->RadioGroup2->checkedId(), -1);
    EXPECT_FALSE(form->AnswerMarker->isVisible());
    EXPECT_EQ(form->RadioGroup1->checkedId(), 1);
    EXPECT_EQ(form->ChoiceText[2]->textColour(), QColor(Qt::red));
    EXPECT_EQ(form->ChoiceText[1]->textColour(), QColor(Qt::black));

    form->Button3Click();
    EXPECT_EQ(form->RadioGroup2->checkedId(), 1);
    EXPECT_TRUE(form->AnswerMarker->isVisibleTo(form.get()));
    EXPECT_EQ(form->AnswerMarker->y(), 232);
    // Moving by a neighbour button selects the entry for no mark; the combo box below leaves the
    // group without a selection.
    EXPECT_EQ(form->RadioGroup1->checkedId(), PaperNavigation::NoMarkEntry);
    EXPECT_EQ(form->ChoiceText[2]->textColour(), QColor(Qt::black));
    // Any other move shows no mark selected for an item without one.
    form->ComboBox5->setCurrentIndex(0);
    form->ComboBox5Change();
    EXPECT_EQ(form->RadioGroup1->checkedId(), -1);
}

TEST_P(SessionFormTest, PapersWithoutChoiceItemsOpenOnTheirPageWithTheHandInCaption)
{
    Exam essayOnly;
    // Switched off explicitly, as the other exams have choice items without setting it.
    essayOnly.choice = false;
    essayOnly.essay = true;
    chooseExam(essayOnly, {}, {}, {}, {{1, "論述一", 10}});
    openForm();
    EXPECT_TRUE(form->EssayPage->isVisible());
    EXPECT_FALSE(form->FillPage->isVisible());
    EXPECT_EQ(form->EssayQuestion->toPlainText(), QStringLiteral("論述一"));
    // Both pages normally lead back to the choice page. Without one the buttons lead to the
    // hand-in, and the accessible name has to follow the new caption.
    EXPECT_EQ(form->Button12->text(), QStringLiteral("繳交試卷頁"));
    EXPECT_EQ(form->Button13->text(), QStringLiteral("繳交試卷頁"));
    EXPECT_EQ(form->Button12->accessibleName(), QStringLiteral("繳交試卷頁"));
    EXPECT_FALSE(CM1->CDSExamitem->isActive());
    EXPECT_FALSE(form->NavigationTop.frame->isEnabled());
    EXPECT_FALSE(form->NavigationBottom.frame->isEnabled());
    EXPECT_FALSE(form->AnswerSelector->isEnabled());
    // With no item to show, the points field holds a placeholder and the item dataset is never
    // opened.
    EXPECT_EQ(form->ItemPoints->text(), "X");
    EXPECT_EQ(form->ItemCount->text(), "0");

    form.reset();
    Exam fillAndEssay = essayOnly;
    fillAndEssay.fill = true;
    chooseExam(fillAndEssay, {}, "填(1)", {{1, "甲", 5}}, {{1, "論述一", 10}});
    openForm();
    // With both parts present the fill-in page comes first and the essay page waits behind its
    // button.
    EXPECT_TRUE(form->FillPage->isVisible());
    EXPECT_FALSE(form->EssayPage->isVisible());
    EXPECT_EQ(form->FillPage->geometry(), QRect(0, 90, 1024, 670));
    EXPECT_EQ(form->Button13->text(), QStringLiteral("繳交試卷頁"));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_P(SessionFormTest, TheFillInPageLoadsOnceAndABlankIsChosenFromThePassage)
{
    Exam exam;
    exam.fill = exam.essay = true;
    chooseExam(exam, {{"一", "A", 1, 0, 1}}, "首都是(1)，最高峰是(2)。", {{1, "台北", 4}, {2, "玉山", 6}},
               {{1, "論述", 10}});
    openForm();
    form->Button1Click();
    EXPECT_TRUE(form->FillPage->isVisible());
    EXPECT_EQ(form->Memo4->toPlainText(), QStringLiteral("首都是(1)，最高峰是(2)。"));
    EXPECT_EQ(comboEntries(form->ComboBox13), "(1),(2)");
    EXPECT_EQ(form->ListBox1->count(), 2);
    // The total is the sum of the blanks, 4 + 6 = 10.
    EXPECT_EQ(form->FillInfo->text(),
              QStringLiteral("試卷編號: %1 試卷版本: 1  填充題共計 2 題， 總分 10 分").arg(CM1->Examid));
    // Blank 1 is shown and found in the passage.
    EXPECT_EQ(form->FillPoints->text(), "4");
    EXPECT_EQ(form->Memo4->selectedText(), "(1)");
    // QRect::right() is the last pixel inside, so adding 1 gives the edge; the caption ends 5
    // pixels before the entry group.
    EXPECT_EQ(form->FillAnswerCaption->geometry().right() + 1, form->FillEntryGroup->x() - 5);

    // find() returns a cursor with the match selected, which stands in for a selection made by
    // mouse. The slot then looks up the selected text among the blanks.
    QTextCursor cursor = form->Memo4->document()->find(QStringLiteral("(2)"));
    form->Memo4->setTextCursor(cursor);
    form->Memo4MouseUp();
    EXPECT_EQ(form->ComboBox13->currentIndex(), 1);
    EXPECT_EQ(form->FillPoints->text(), "6");
    EXPECT_EQ(form->ListBox1->currentRow(), 1);
    // A selection that names no blank of the paper changes nothing.
    form->Memo4->setTextCursor(form->Memo4->document()->find(QStringLiteral("首都")));
    form->Memo4MouseUp();
    EXPECT_EQ(form->ComboBox13->currentIndex(), 1);

    // The answer list shows a blank's answer without its label.
    form->ComboBox13->setCurrentIndex(0);
    form->FillEntry->setText(QStringLiteral("台北市"));
    // Stores the entry for blank 1, moves on to blank 2 and empties the field, so the next blank
    // does not start with this answer.
    form->Button14Click();
    EXPECT_EQ(form->ComboBox13->currentIndex(), 1);
    EXPECT_TRUE(form->FillEntry->text().isEmpty());
    form->ListBox1->setCurrentRow(0);
    form->ListBox1Click();
    // The list row carries the label as well, "( 1)台北市"; only the part after it may come back into
    // the entry.
    EXPECT_EQ(form->FillEntry->text(), QStringLiteral("台北市"));
    EXPECT_EQ(form->ComboBox13->currentIndex(), 0);

    // Back on the choice page and in again: the page keeps what it holds.
    form->Button13Click();
    EXPECT_FALSE(form->FillPage->isVisible());
    form->Button11Click();
    EXPECT_TRUE(form->EssayPage->isVisible());
    // Opening one page has to hide the other. A second load would show up as extra rows or as a
    // lost answer in the checks that follow.
    form->Button1Click();
    EXPECT_FALSE(form->EssayPage->isVisible());
    EXPECT_EQ(form->ListBox1->item(0)->text(), QStringLiteral("( 1)台北市"));
    EXPECT_EQ(form->ListBox1->count(), 2);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_P(SessionFormTest, EssayNavigationStopsAtTheEnds)
{
    Exam exam;
    exam.essay = true;
    chooseExam(exam, {{"一", "A", 1, 0, 1}}, {}, {}, {{1, "問一", 5}, {2, "問二", 7}, {3, "問三", 8}});
    openForm();
    form->Button11Click();
    // The 20 points are the sum of the three rows, 5 + 7 + 8.
    EXPECT_EQ(form->EssayInfo->text(),
              QStringLiteral("試卷編號: %1 問答題3題，配分 20 分(請直接將答案寫在回答欄)").arg(CM1->Examid));
    // On opening, the header has the number alone; after the moves below it also names the points.
    EXPECT_EQ(form->EssayHeader->text(), QStringLiteral("題目: 第 1 題"));
    EXPECT_EQ(form->EssayPosition->text(), QStringLiteral("目前在第 1 題 / 共有 3 題"));
    // Written straight into the paper, so the move to the third question has to bring it into the
    // answer box and must not overwrite it on the way.
    form->Paper.QAnswerList[2] = QStringLiteral("第三題的答案");

    form->EssayPriorClick();
    EXPECT_EQ(form->Paper.QFlag, 0);
    // QFlag counts from 0, so three steps go 0, 1, 2 and then stay at 2, the last of three
    // questions.
    for (int i = 0; i < 3; ++i)
        form->EssayNextClick();
    EXPECT_EQ(form->Paper.QFlag, 2);
    EXPECT_EQ(form->EssayQuestion->toPlainText(), QStringLiteral("問三"));
    EXPECT_EQ(form->EssayAnswer->toPlainText(), QStringLiteral("第三題的答案"));
    EXPECT_EQ(form->EssayHeader->text(), QStringLiteral("題目: 第 3 題  配分: 8 分"));
    EXPECT_EQ(form->EssayPosition->text(), QStringLiteral("目前在第 3 題 / 共有 3 題"));
    form->EssayFirstClick();
    EXPECT_EQ(form->EssayQuestion->toPlainText(), QStringLiteral("問一"));
    form->EssayLastClick();
    // One step back from index 2 is index 1, the second question with its 7 points.
    form->EssayPriorClick();
    EXPECT_EQ(form->EssayHeader->text(), QStringLiteral("題目: 第 2 題  配分: 7 分"));

    form->OverviewToggleClick();
    EXPECT_FALSE(form->EssayOverview->isVisible());
    // The caption offers what the next click will do, so it changes together with the visibility.
    EXPECT_EQ(form->OverviewToggle->text(), QStringLiteral("檢試內容"));
    form->OverviewToggleClick();
    EXPECT_TRUE(form->EssayOverview->isVisible());
    EXPECT_EQ(form->OverviewToggle->text(), QStringLiteral("暫不檢試"));

    // The panel lies on the essay page and has to open and close without leaving it.
    form->SpecialCharactersClick();
    EXPECT_TRUE(form->SpecialPanel->isVisible());
    EXPECT_TRUE(form->SpecialText->toPlainText().startsWith(QStringLiteral("分數\n¼ ½ ¾")));
    form->SpecialCloseClick();
    EXPECT_FALSE(form->SpecialPanel->isVisible());

    form->Button12Click();
    EXPECT_FALSE(form->EssayPage->isVisible());
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_P(SessionFormTest, AnExamWithoutRowsForItsPartsOpensAndMovesWithoutHarm)
{
    Exam exam;
    exam.fill = exam.essay = true;
    // The exam claims all three parts but has no rows for any, so the slots below meet empty
    // lists.
    chooseExam(exam);
    openForm();
    EXPECT_FALSE(form->NavigationTop.frame->isEnabled());
    // Runs the slots in the order of a walk through the pages: choice, fill-in, essay and back. An
    // index into an empty list anywhere on this path would end the test.
    for (auto click : {&TFQuestion::Button3Click, &TFQuestion::Button4Click, &TFQuestion::Button5Click,
                       &TFQuestion::Button8Click, &TFQuestion::ComboBox5Change, &TFQuestion::CheckImageitem,
                       &TFQuestion::Button1Click, &TFQuestion::ComboBox13Click, &TFQuestion::ListBox1Click,
                       &TFQuestion::Memo4MouseUp, &TFQuestion::Button11Click, &TFQuestion::EssayNextClick,
                       &TFQuestion::EssayLastClick, &TFQuestion::EssayPriorClick, &TFQuestion::Button12Click})
        (form.get()->*click)();
    EXPECT_EQ(form->ComboBox13->count(), 0);
    // The position shown is the index plus one even when there are no questions, and the next and
    // last buttons leave the index at 0.
    EXPECT_EQ(form->EssayPosition->text(), QStringLiteral("目前在第 1 題 / 共有 0 題"));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_TRUE(form->isVisible());
}

TEST_P(SessionFormTest, AServerErrorOpeningAPageIsShownAndThePageLoadsLater)
{
    Exam exam;
    exam.fill = true;
    chooseExam(exam, {{"一", "A", 1, 0, 1}}, "填(1)", {{1, "甲", 5}});
    openForm();
    // As after a creation whose restore could not read the page.
    form->Paper.FillCheck = false;
    // Stopped only now, because creating the form needs the server.
    server->stop();
    form->Button1Click();
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->FillPage->isVisible());
    // The flag stays false after the failure, so the next click on the button tries the load
    // again. The page itself is open and the session goes on.
    EXPECT_FALSE(form->Paper.FillCheck);
}

TEST_P(SessionFormTest, ClosingRemovesTheNamedFilesOnlyAndHandsNothingIn)
{
    Exam exam;
    chooseExam(exam, {{"一", "A", 1, 9, 1}});
    // These two entries name 5.bmp and 7.bmp for removal. The item's own picture, 9.bmp, is not
    // removed, nor is 2.bmp, which nothing here refers to.
    CM1->FillPicArray[1] = 5;
    CM1->AnsPicArray[3] = 7;
    const QStringList removed = {"image1.bmp",     "1.bmp",           "5.bmp",         "7.bmp",
                                 "Exampaper.pdf",  "ChoiceScore.txt", "FillScore.txt", "Exampaper.doc",
                                 "Exampaper.docx", "Examitem.doc",    "Examitem.docx", "Examitem.pdf",
                                 "Exam.doc"};
    // The names beginning with s1001 contain those of removed files, which shows that whole names
    // are compared and not parts of them.
    const QStringList kept = {"9.bmp", "s1001ChoiceScore.txt", "s1001Choice.txt", "2.bmp"};
    for (const QString &name : removed + kept)
        touch(name);
    openForm();
    // Escape does not leave the paper.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key at once, so the form has dealt with it before the check. A plain
    // dialog would close on Escape.
    QCoreApplication::sendEvent(form.get(), &escape);
    ASSERT_TRUE(form->isVisible());

    form->close();
    EXPECT_FALSE(form->isVisible());
    for (const QString &name : removed)
        EXPECT_FALSE(QFile::exists(workingFile(name))) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(QFile::exists(workingFile(name))) << name.toStdString();
    EXPECT_FALSE(CM1->CDSExamitem->isActive());
    // No score row for this exam on the server: closing alone is not a hand-in.
    EXPECT_TRUE(serverColumn("ExamScoreProvider", "Select * from ExamScore where Examid = :Q1", "id",
                             {{"Q1", CM1->Examid}})
                    .isEmpty());
}

TEST_P(SessionFormTest, StaffMayLeaveThePaper)
{
    Exam exam;
    chooseExam(exam, {{"一", "A", 1, 0, 1}});
    // Set before the form opens, which decides then whether the leave button is shown; for the
    // candidate in the creation test it is hidden.
    CM1->UserRole = 2;
    openForm();
    EXPECT_TRUE(form->Button25->isVisible());
    form->Button25Click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_P(SessionFormTest, TakenOffTheTopAndBackTheFormGoesOnInItsModalRun)
{
    Exam exam;
    chooseExam(exam, {{"一", "A", 1, 0, 1}});
    // Not shown here, unlike in openForm, because exec() shows the form itself.
    form = std::make_unique<TFQuestion>(false);
    bool offTop = false;
    bool stillRunning = false;
    QTimer::singleShot(0, form.get(), [&] {
        WindowStyle::setStayOnTop(form.get(), false);
        offTop = !form->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // With a single item this is already the last one, so the slot shows its message.
        // Afterwards the form is on top again, though the test itself never puts it back.
        form->Button4Click();
        // Only a modal run still going on gets to this.
        QTimer::singleShot(0, form.get(), [&] {
            stillRunning = form->isVisible() && form->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            // Called through the base class; done() is virtual, so an override in the form would
            // still run.
            static_cast<QDialog *>(form.get())->done(7);
        });
    });
    // Had changing the window flags hidden the form for good, the run would have ended early with
    // another result than 7.
    EXPECT_EQ(form->exec(), 7);
    EXPECT_TRUE(offTop);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(dialogs->texts(), QStringList{"已到選擇題最後一題"});
}

XUMEXAM_ON_BOTH_BACKENDS(SessionFormTest);

} // namespace
