/*
 * Plays a candidate at work on the session form: choosing letters, marking items, filling blanks
 * and writing essays. After the actions, the tests compare what the form and answer sheet show
 * with the answers held in memory, the backup rows on the server and the files in the working
 * folder. A test calls chooseExam before openForm, because the form is built on the attempt
 * already prepared. Selectors are moved by setting the index and then calling the change handler
 * explicitly.
 */
#include "AnswerFiles.h"
#include "PaperTextBox.h"
#include "SessionFormFixture.h"
#include "text/TextFile.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class SessionAnsweringTest : public SessionFormFixture
{
protected:
    // Titles run 第1題, 第2題 and so on. The items share key A and are worth 1 point each, so only the
    // number k tells them apart.
    static QVector<Item> items(int count)
    {
        QVector<Item> rows;
        for (int k = 1; k <= count; ++k)
            rows.append({QStringLiteral("第%1題").arg(k), QStringLiteral("A"), 1, 0, k});
        return rows;
    }
};

TEST_P(SessionAnsweringTest, AChoiceCanBeChangedAndEveryChoiceIsBackedUp)
{
    Exam exam;
    chooseExam(exam, items(3));
    openForm();
    // The selector counts from 0, so index 2 is item 3, whereas answerLabel below counts from 1.
    form->ComboBox5->setCurrentIndex(2);
    form->ComboBox5Change();
    choose("B");
    choose("D");
    EXPECT_EQ(form->Paper.answersInOrder(), QStringList({"", "", "D"}));
    EXPECT_EQ(form->AnsweredCount->text(), "1");
    EXPECT_EQ(form->UnansweredCount->text(), "2");
    EXPECT_EQ(form->AnswerMarker->y(), 400);
    EXPECT_EQ(sheet->answerLabel(3)->text(), "D");
    // The last item sends what waits: both choices, in order.
    EXPECT_EQ(serverRows("DSPExamBackupChoice", "ExamBackupChoice", "Ans", "BID"), QStringList({"B", "D"}));
    // Both rows carry item 3: changing an answer adds a backup row and leaves the earlier one in
    // place, so the server keeps B as well as the final D.
    EXPECT_EQ(serverRows("DSPExamBackupChoice", "ExamBackupChoice", "Sequ", "BID"), QStringList({"3", "3"}));
    // The file is written in CP950, so its bytes must be decoded with that code page before the
    // text can be compared.
    const QString choiceFile =
        TextFile::decode(workingFileBytes(AnswerFiles::choiceName(CM1->UserID)), CodePage("CP950"));
    EXPECT_TRUE(choiceFile.contains(QStringLiteral("3. ( D ) |  "))) << choiceFile.toStdString();

    // The program showing a stored letter counts as a choice; showing none runs nothing.
    form->ComboBox5->setCurrentIndex(0);
    form->ComboBox5Change();
    form->ComboBox5->setCurrentIndex(2);
    form->ComboBox5Change();
    // Two clicks and the return to item 3, which shows its D again, make three records; unanswered
    // item 1 adds none. No change is left waiting, as item 3 is the last of the paper.
    EXPECT_EQ(CM1->CDSExamBackupChoice->recordCount(), 3);
    EXPECT_EQ(CM1->CDSExamBackupChoice->changeCount(), 0);
}

TEST_P(SessionAnsweringTest, ChoicesWaitForATenthItemAndTheLastOfThePaper)
{
    Exam exam;
    chooseExam(exam, items(23));
    openForm();
    const auto answerItem = [&](int k) {
        form->ComboBox5->setCurrentIndex(k - 1);
        form->ComboBox5Change();
        choose("C");
    };
    for (int k = 1; k <= 9; ++k)
        answerItem(k);
    // Nine answers are still held on the workstation; the tenth then sends all ten together.
    EXPECT_TRUE(serverRows("DSPExamBackupChoice", "ExamBackupChoice", "Sequ", "BID").isEmpty());
    answerItem(10);
    EXPECT_EQ(serverRows("DSPExamBackupChoice", "ExamBackupChoice", "Sequ", "BID").size(), 10);
    // Items 11 to 20 are skipped, so what follows the first ten rows is just this group, sent when
    // item 23, the last, is answered.
    for (int k = 21; k <= 23; ++k)
        answerItem(k);
    EXPECT_EQ(serverRows("DSPExamBackupChoice", "ExamBackupChoice", "Sequ", "BID").mid(10),
              QStringList({"21", "22", "23"}));
}

TEST_P(SessionAnsweringTest, MarksAndHighlightsStayOnTheWorkstation)
{
    Exam exam;
    chooseExam(exam, items(2));
    openForm();
    // A mark on an unanswered item stands alone in red; once a letter is chosen, the mark follows
    // it and the cell turns black.
    form->RadioGroup1->button(2)->click(); // "■"
    EXPECT_EQ(form->Paper.markAt(0), QStringLiteral("■"));
    EXPECT_EQ(sheet->answerLabel(1)->text(), QStringLiteral("■"));
    EXPECT_EQ(sheet->answerLabel(1)->palette().color(QPalette::WindowText), QColor(Qt::red));
    choose("A");
    EXPECT_EQ(sheet->answerLabel(1)->text(), QStringLiteral("A■"));
    EXPECT_EQ(sheet->answerLabel(1)->palette().color(QPalette::WindowText), QColor(Qt::black));
    form->RadioGroup1->button(PaperNavigation::NoMarkEntry)->click();
    EXPECT_EQ(form->Paper.markAt(0), QString());

    // Highlighting changes both the text colour and the flag kept in CM1->ItemB, and removing it
    // must restore both.
    form->AddMark[1]->trigger();
    EXPECT_EQ(CM1->ItemB.value(0), 1);
    EXPECT_EQ(form->ChoiceText[1]->textColour(), QColor(Qt::red));
    form->RemoveMark[1]->trigger();
    EXPECT_EQ(CM1->ItemB.value(0), 0);
    EXPECT_EQ(form->ChoiceText[1]->textColour(), QColor(Qt::black));
    EXPECT_EQ(form->ChoiceText[1]->actions().size(), 2);
}

TEST_P(SessionAnsweringTest, TheAnswerSheetOpensOnTopAndLeadsToAnItem)
{
    Exam exam;
    chooseExam(exam, items(120));
    openForm();
    form->ComboBox5->setCurrentIndex(110);
    form->ComboBox5Change();
    choose("B"); // item 111 has no cell
    form->BitBtn1Click();
    EXPECT_TRUE(sheet->isVisible());
    // The form gives up staying on top while the sheet is open, as it could otherwise cover it;
    // the flag returns once an item is picked.
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The title counts item 111 although the sheet has no cell for it.
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("答案欄(已答題數: 1 題)"));
    EXPECT_EQ(sheet->ComboBox1->count(), 120);
    EXPECT_EQ(sheet->ComboBox1->currentIndex(), 110);
    // The exam office learns which cells hold items from the session.
    EXPECT_EQ(CM1->ItemLabelArray[100], 1);

    sheet->NumberLabelClick(45);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(form->ItemNumber->text(), "45");
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_P(SessionAnsweringTest, BlanksAreFilledInTurnAndCounted)
{
    Exam exam;
    exam.fill = true;
    chooseExam(exam, items(1), QStringLiteral("甲(1)乙(2)"), {{1, "肝", 5}, {2, "腎", 5}});
    openForm();
    form->Button1Click();
    EXPECT_EQ(form->FillAnswerCaption->text(), QStringLiteral("考生回答欄"));
    // Sixty characters exceed the limit of 50, which only brings a warning: the answer is kept,
    // listed and backed up uncut.
    const QString longAnswer(60, QChar(u'字'));
    form->FillEntry->setText(longAnswer);
    form->Button14Click();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("目前字數 60 已超過50字限制，敬請簡答!")});
    EXPECT_EQ(form->Paper.SFillAns.value(0), longAnswer);
    EXPECT_EQ(form->ListBox1->item(0)->text(), QStringLiteral("( 1)") + longAnswer);
    // Storing blank 1 moves the selector to blank 2 and empties the entry, and the caption now
    // counts one blank left of two.
    EXPECT_EQ(form->ComboBox13->currentIndex(), 1);
    EXPECT_TRUE(form->FillEntry->text().isEmpty());
    EXPECT_EQ(form->FillAnswerCaption->text(), QStringLiteral("尚有 1 題空白 || 考生回答欄"));
    EXPECT_EQ(serverRows("DSPExamBackupFill", "ExamBackupFill", "Ans", "BFID"), QStringList{longAnswer});
    EXPECT_TRUE(QFile::exists(workingFile(AnswerFiles::fillName(CM1->UserID))));

    // Enter fills the last blank; the selector stays on it.
    form->FillEntry->setText(QStringLiteral("腎"));
    // The key event is delivered straight to the entry and handled before sendEvent returns, so
    // neither focus nor a running event loop is needed.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form->FillEntry, &enter);
    EXPECT_EQ(form->ListBox1->item(1)->text(), QStringLiteral("( 2)腎"));
    EXPECT_EQ(form->ComboBox13->currentIndex(), 1);
    EXPECT_EQ(form->FillAnswerCaption->text(), QStringLiteral("尚有 0 題空白 || 考生回答欄"));

    // Leaving the page leaves the timed file on the copy drive too.
    QTemporaryDir drive;
    // A temporary folder stands for drive slot 2, and the matching SaveArray entry marks that slot
    // for copies.
    environment->workstation().setDriveFolder(CM1->HardDiskArray[2], drive.path());
    CM1->SaveArray[2] = 1;
    form->Button13Click();
    const QStringList copies = QDir(drive.path() + QStringLiteral("/xumexamfile/") +
                                    QString::number(CM1->Examid) + QLatin1Char('/') + CM1->UserID)
                                   .entryList({CM1->UserID + QStringLiteral("Fill_*.txt")});
    EXPECT_EQ(copies.size(), 1);
}

TEST_P(SessionAnsweringTest, EssayAnswersAreKeptAsTypedAndBackedUpWhenLeft)
{
    Exam exam;
    exam.essay = true;
    chooseExam(exam, items(1), {}, {}, {{1, "論述一", 10}, {2, "論述二", 10}});
    openForm();
    form->Button11Click();
    // Setting the text is enough to store it: the answer list and the overview are current before
    // any button is pressed.
    form->EssayAnswer->setPlainText(QStringLiteral("第一行\n肝臟"));
    EXPECT_EQ(form->Paper.QAnswerList.value(0), QStringLiteral("第一行\n肝臟"));
    EXPECT_TRUE(form->EssayOverview->toPlainText().startsWith(
        QStringLiteral("(1)  (配分: 10 分)\nAns:\n第一行\n肝臟")));
    // In the overview each line is a text block, so this says the cursor has followed to the last
    // line of the answer.
    EXPECT_EQ(form->EssayOverview->textCursor().block().text(), QStringLiteral("肝臟"));
    EXPECT_TRUE(serverRows("DSPExambackupAns", "ExamBackupAns", "Ans", "BAID").isEmpty());
    // Moving to the next essay is what sends the first one; until then the server has no row.
    form->EssayNextClick();
    EXPECT_EQ(serverRows("DSPExambackupAns", "ExamBackupAns", "Ans", "BAID"),
              QStringList{QStringLiteral("第一行\n肝臟")});
    EXPECT_TRUE(form->EssayAnswer->toPlainText().isEmpty());
}

TEST_P(SessionAnsweringTest, TheMinuteOfCompletionIsTakenAtANavigationOnly)
{
    Exam exam;
    // The server's clock starts at 09:00, so this exam began 12 minutes earlier.
    exam.start = QDateTime(QDate(2024, 2, 1), QTime(8, 48));
    chooseExam(exam, items(2));
    openForm();
    choose("A");
    form->Button4Click();
    choose("B");
    // Both items are answered now, but the click on a letter does not take the minute. The next
    // navigation does, and finds 12.
    EXPECT_EQ(form->Elapsed.ExamMinute, 0);
    form->Button3Click();
    EXPECT_EQ(form->Elapsed.ExamMinute, 12);
}

XUMEXAM_ON_BOTH_BACKENDS(SessionAnsweringTest);

} // namespace
