/*
 * Follows a paper from the hand-in button to the result panel and beyond: the questions asked
 * first, the rows and files written, leaving the form, a repeat by the proctor, and restoring a
 * restarted attempt. Most tests script the answers to the boxes before the click that asks for
 * them. Two tests use real boxes inside the form's modal run, because only then can the clock tick
 * while a box is open. What they guard is that one attempt leaves one set of check rows and one
 * score row, however often a hand-in is triggered.
 */
#include "AnswerFiles.h"
#include "CheckedPaper.h"
#include "RehearsalExam.h"
#include "ScoreLists.h"
#include "SessionFormFixture.h"
#include "settings/Settings.h"

#include "dialogs/QtDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class SessionHandInTest : public SessionFormFixture
{
protected:
    // A candidate with a numeric id, as the hand-in's tables keep it.
    void chooseCandidateExam(const Exam &exam, const QVector<Item> &items, const QString &passage = {},
                             const QVector<Blank> &blanks = {}, const QVector<Essay> &essays = {})
    {
        chooseExam(exam, items, passage, blanks, essays);
        signIn(QStringLiteral("4100001"), 1);
    }

    // Sets the session's clock without ticking, so a hand-in that follows sees exactly this time.
    void at(int minutes, int seconds)
    {
        form->Elapsed.ExamMin = quint16(minutes);
        form->Elapsed.ExamSec = quint16(seconds);
    }

    // Ordered by item, so a list such as O, X reads as item 1, item 2.
    QStringList checkRows(const char *field)
    {
        return serverRows("ExamCheckProvider", "ExamCheck", field, "ExamitemID");
    }

    // The box open over the form, if any.
    QDialog *openBox() const
    {
        // During runWithRealBoxes the form is itself modal and is returned here when no box covers
        // it, so it has to be ruled out. With no modal window at all the cast yields null.
        QWidget *modal = QApplication::activeModalWidget();
        return modal != form.get() ? qobject_cast<QDialog *>(modal) : nullptr;
    }

    // The form in its own modal run with the real boxes; start runs inside it. Nothing may wait
    // for a click that never comes: after 10 s the boxes are rejected and the form ends with 4.
    int runWithRealBoxes(const std::function<void()> &start)
    {
        QtDialogs boxes;
        // The scripted dialogs are put back before this function returns; boxes is a local object
        // and must not stay current after that.
        Dialogs *scripted = Dialogs::setCurrent(&boxes);
        // A timer of zero fires once exec has started its event loop, so start runs with the form
        // already modal.
        QTimer::singleShot(0, form.get(), start);
        // The form is the timer's context, so destroying the form within the ten seconds also
        // cancels this.
        QTimer::singleShot(10000, form.get(), [this] {
            // Boxes can be stacked, so they are rejected until none is left, and only then is the
            // form ended.
            while (QDialog *box = openBox())
                box->reject();
            static_cast<QDialog *>(form.get())->done(4);
        });
        // The result tells how the run ended: 3 is what the tests pass to done themselves, 4 means
        // the time limit struck.
        const int result = form->exec();
        Dialogs::setCurrent(scripted);
        return result;
    }
};

TEST_P(SessionHandInTest, ACandidateHandsInAfterHalfAnHourAndOnlyWhenSure)
{
    Exam exam;
    exam.fill = true;
    exam.essay = true;
    chooseCandidateExam(exam, {{"一", "A", 2, 0, 1}, {"二", "B", 2, 0, 2}}, "填(1)", {{1, "甲", 5}},
                        {{1, "論述", 5}});
    openForm();
    // One second short of half an hour: the click brings only the refusal and none of the
    // questions.
    at(29, 59);
    form->BitBtn3Click();
    EXPECT_EQ(dialogs->texts(),
              QStringList{QStringLiteral("尚未達到可以交卷時間! 請繼續作答或細心檢查答案!")});

    at(30, 0);
    // The answers are used in the order given: Yes for the blanks, Yes for the essays, No for the
    // two unanswered choice items. That last No alone must stop the hand-in, leaving the button
    // enabled and the server without check rows.
    dialogs->answerYes();
    dialogs->answerYes();
    dialogs->answerNo();
    form->BitBtn3Click();
    EXPECT_EQ(dialogs->texts().mid(1),
              QStringList({QStringLiteral("試卷含填充題，確定已作答並交卷嗎?!"),
                           QStringLiteral("試卷含問答題，確定已作答並交卷嗎?!"),
                           QStringLiteral("選擇題尚有 2 題未作答， 你確定要繳交試卷嗎? ")}));
    EXPECT_TRUE(form->BitBtn3->isEnabled());
    EXPECT_FALSE(form->Panel2->isVisible());
    EXPECT_TRUE(checkRows("Result").isEmpty());
}

TEST_P(SessionHandInTest, TheHandInScoresWritesEveryRowAndFileAndShowsTheResult)
{
    Exam exam;
    exam.fill = true;
    chooseCandidateExam(exam, {{"一", "A", 2.5, 0, 1}, {"二", "B", 10, 0, 2}}, "填(1)", {{1, "Liver", 5}});
    openForm();
    choose("A");
    form->Button4Click();
    choose("C");
    form->Button1Click();
    // The key is "Liver"; the answer still earns its 5 points, so case and surrounding spaces do
    // not count.
    form->FillEntry->setText(QStringLiteral(" liver "));
    form->Button14Click();
    // 45:31 is stored as 46 minutes in the score row, while the checked paper prints it to the
    // second.
    at(45, 31);
    dialogs->answerYes();
    dialogs->answerYes();
    form->BitBtn3Click();

    // Item 1 matches its key A; item 2 was answered C against key B.
    EXPECT_EQ(checkRows("Result"), QStringList({"O", "X"}));
    EXPECT_EQ(checkRows("StudAns"), QStringList({"A", "C"}));
    EXPECT_EQ(serverRows("ExamFillAnswerProvider", "ExamFillAnswer", "score", "idseq"), QStringList{"5"});
    EXPECT_EQ(serverRows("ExamScoreProvider", "ExamScore", "ExamTime", "Userid"), QStringList{"46"});
    EXPECT_EQ(serverRows("ExamScoreProvider", "ExamScore", "examtype", "Userid"),
              QStringList{QStringLiteral("期中考(待確)")});
    for (const QString &name : {AnswerFiles::choiceEndName(CM1->UserID), ScoreLists::choiceName(CM1->UserID),
                                ScoreLists::fillName(CM1->UserID)})
        EXPECT_TRUE(QFile::exists(workingFile(name))) << name.toStdString();
    QFile checkedPaper(CheckedPaper(context()).paperFolder() + QStringLiteral("/4100001Exam.html"));
    ASSERT_TRUE(checkedPaper.open(QIODevice::ReadOnly));
    // The times printed are the session's, not what a label last showed.
    const QString html = QString::fromUtf8(checkedPaper.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("45 分 : 31 秒"))) << html.toStdString();

    EXPECT_TRUE(form->Panel2->isVisible());
    // Only item 1 counts, with 2.5 points; the 10 points of item 2 are lost.
    EXPECT_EQ(form->ChoiceResult->text(), QStringLiteral("選擇題得分: 2.50"));
    EXPECT_EQ(form->FillResult->text(), QStringLiteral("填充題得分: 5.00"));
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("關  閉"));
    EXPECT_FALSE(form->ProgressBar1->isVisible());
    // Frozen, and an ordinary window now.
    for (QWidget *control :
         {static_cast<QWidget *>(form->BitBtn3), static_cast<QWidget *>(form->AnswerSelector),
          static_cast<QWidget *>(form->MarkSelector), static_cast<QWidget *>(form->ComboBox5),
          static_cast<QWidget *>(form->NavigationBottom.frame)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(form->isVisible());
}

// The real boxes in the form's own modal run: the clock goes on ticking under the hand-in question.
TEST_P(SessionHandInTest, TimeUpUnderTheHandInQuestionClosesItAndHandsInOnce)
{
    Exam exam;
    chooseCandidateExam(exam, {{"一", "A", 2, 0, 1}, {"二", "B", 2, 0, 2}});
    openForm();
    choose("A");
    const auto openQuestion = [this] { return qobject_cast<QMessageBox *>(openBox()); };
    bool questionOpen = false;
    // Starts as true, so the test also fails if the callback that should clear it never runs.
    bool questionLeftOpen = true;
    const int result = runWithRealBoxes([&] {
        // One second before the end: the single tick below brings time-up while the question is
        // open.
        at(59, 59);
        // Has to be scheduled before the click, which does not return while the question is open.
        // The callbacks run in the event loop of the box.
        QTimer::singleShot(50, form.get(), [&] {
            questionOpen = openQuestion() != nullptr;
            form->Timer1Timer();
            // The pause gives the question time to close before it is looked for again.
            QTimer::singleShot(50, form.get(), [&] {
                questionLeftOpen = openQuestion() != nullptr;
                // A candidate who answers it anyway must not hand in again.
                if (QMessageBox *box = openQuestion())
                    box->button(QMessageBox::Yes)->click();
                // Ends the form's modal run, so that exec returns 3.
                QTimer::singleShot(50, form.get(), [&] { static_cast<QDialog *>(form.get())->done(3); });
            });
        });
        form->BitBtn3Click();
    });
    EXPECT_EQ(result, 3);
    EXPECT_TRUE(questionOpen);
    EXPECT_FALSE(questionLeftOpen);
    EXPECT_TRUE(form->Paper.MustCheck);
    // The form is no longer on screen once its modal run has ended, so the panel is checked
    // relative to the form.
    EXPECT_TRUE(form->Panel2->isVisibleTo(form.get()));
    // One set of check rows, never replaced by a second.
    EXPECT_EQ(checkRows("Id"), QStringList({"1", "2"}));
    EXPECT_EQ(serverRows("ExamScoreProvider", "ExamScore", "Userid", "Userid").size(), 1);
}

// The other boxes the clock may tick under: the time-up hands in beneath them, and whatever is
// answered afterwards sends nothing more.
TEST_P(SessionHandInTest, TimeUpUnderAnotherBoxHandsInOnce)
{
    const struct
    {
        const char *box;
        // Each case brings its own way of opening a box; the rest of the run is the same for both.
        std::function<void()> open;
    } cases[] = {
        // The server's clock says 0 minutes since the start: the check at 58:30 disagrees.
        {"the clock check's message",
         [this] {
             at(58, 29);
             form->Timer1Timer();
         }},
        {"the proctor's password", [this] { form->N21Click(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        Exam exam;
        chooseCandidateExam(exam, {{"一", "A", 2, 0, 1}, {"二", "B", 2, 0, 2}});
        openForm();
        choose("A");
        bool boxOpen = false;
        bool handedInUnderIt = false;
        QStringList rowsOfTheHandIn;
        const int result = runWithRealBoxes([&] {
            QTimer::singleShot(50, form.get(), [&] {
                boxOpen = openBox() != nullptr;
                at(59, 59);
                form->Timer1Timer();
                // Both values are taken while the box is still open, to show that the hand-in did
                // not wait for it.
                handedInUnderIt = form->Panel2->isVisibleTo(form.get());
                rowsOfTheHandIn = checkRows("Id");
                QTimer::singleShot(50, form.get(), [&] {
                    // The prompt gets the right password, which would normally start an upload. As
                    // the paper is already in, the rows must stay as they were.
                    if (auto *prompt = qobject_cast<QInputDialog *>(openBox())) {
                        prompt->setTextValue(QStringLiteral("proctor-77"));
                        prompt->accept();
                    } else if (QDialog *box = openBox()) {
                        box->accept();
                    }
                    QTimer::singleShot(50, form.get(), [&] { static_cast<QDialog *>(form.get())->done(3); });
                });
            });
            c.open();
        });
        EXPECT_EQ(result, 3);
        EXPECT_TRUE(boxOpen);
        EXPECT_TRUE(handedInUnderIt);
        EXPECT_EQ(rowsOfTheHandIn.size(), 2);
        // Compares row ids and not just their number: rows deleted and written again would show up
        // as different ids.
        EXPECT_EQ(checkRows("Id"), rowsOfTheHandIn);
        EXPECT_EQ(serverRows("ExamScoreProvider", "ExamScore", "Userid", "Userid").size(), 1);
        // Also cancels the ten-second limit of this run before the next case starts.
        form.reset();
    }
}

TEST_P(SessionHandInTest, LeavingAfterTheHandInFollowsTheExam)
{
    // Only a candidate of role 1, in an exam with check set and outside a rehearsal, goes on to
    // checking. Each of the other rows changes one of these conditions; a rehearsal ends as
    // rejected and does not end the program.
    const struct
    {
        int check;
        int role;
        bool rehearsal;
        QString button;
        int result;
    } cases[] = {
        {1, 1, false, QStringLiteral("核對答案"), TFQuestion::ToChecking},
        {0, 1, false, QStringLiteral("關  閉"), TFQuestion::EndProgram},
        {1, 2, false, QStringLiteral("關  閉"), TFQuestion::EndProgram},
        {1, 1, true, QStringLiteral("關  閉"), QDialog::Rejected},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button.toStdString() + std::to_string(c.role));
        Exam exam;
        exam.check = c.check;
        exam.choice = true;
        exam.creator = c.role == 2 ? 4100001 : 0;
        exam.id = c.rehearsal ? RehearsalExam::Examid : 0;
        chooseCandidateExam(exam, {{"一", "A", 1, 0, 1}});
        signIn(CM1->UserID, c.role);
        if (c.rehearsal)
            CM1->Examid = RehearsalExam::Examid;
        openForm(c.rehearsal);
        // With MustCheck set the click hands in at once, with no minimum time and no questions, so
        // the message compared at the end is the only one.
        form->Paper.MustCheck = true;
        form->BitBtn3Click();
        ASSERT_TRUE(form->Panel2->isVisible());
        EXPECT_EQ(form->BitBtn4->text(), c.button);
        form->BitBtn4Click();
        EXPECT_EQ(form->result(), c.result);
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(CM1->AnsCheck);
        form.reset();
    }
    // One message over all four cases: it belongs to the first, the only one that leads to
    // checking.
    EXPECT_EQ(dialogs->texts(),
              QStringList{QStringLiteral("本試題提供考後核對答案，當進入[考題核對]頁面，\r\n\r\n"
                                         "請選擇本考科，按 [查詢] 按鈕即可核對答案及成績!")});
}

TEST_P(SessionHandInTest, TheProctorsSpotReopensTheHandInAndUploadsAgainWithOneSetOfRows)
{
    Exam exam;
    chooseCandidateExam(exam, {{"一", "A", 1, 0, 1}});
    openForm();
    choose("A");
    form->Paper.MustCheck = true;
    form->BitBtn3Click();
    EXPECT_FALSE(form->BitBtn3->isEnabled());

    // After a hand-in the button is disabled; this click enables it again, and the second form of
    // the choice list's name is then found in the working folder.
    form->Image6Click();
    EXPECT_TRUE(form->BitBtn3->isEnabled());
    EXPECT_TRUE(QFile::exists(workingFile(ScoreLists::choiceName(CM1->UserID, true))));

    // A wrong password leads to another prompt, so one trigger uses up both answers. The upload
    // that follows must replace the earlier rows, leaving one O and one score.
    dialogs->answerText(QStringLiteral("wrong"));
    dialogs->answerText(QStringLiteral("proctor-77"));
    form->N21->trigger();
    EXPECT_EQ(checkRows("Result"), QStringList{"O"});
    EXPECT_EQ(serverRows("ExamScoreProvider", "ExamScore", "score", "Userid"), QStringList{"1"});
    // An empty answer ends it without an upload.
    dialogs->answerText(QString());
    form->N21Click();
    EXPECT_EQ(checkRows("Result"), QStringList{"O"});
}

TEST_P(SessionHandInTest, ARestartedAttemptShowsTheAnswersBackedUp)
{
    Exam exam;
    exam.fill = true;
    exam.essay = true;
    QVector<Item> items;
    for (int k = 1; k <= 10; ++k)
        items.append({QStringLiteral("第%1題").arg(k), QStringLiteral("A"), 1, 0, k});
    QVector<Blank> blanks;
    for (int k = 1; k <= 12; ++k)
        blanks.append({k, QStringLiteral("鍵%1").arg(k), 1});
    chooseCandidateExam(exam, items, QStringLiteral("填(1)到(12)"), blanks,
                        {{1, "論述一", 5}, {2, "論述二", 5}});
    openForm();
    // Item 10 has to come last: the letter of item 7 waits on the workstation until the answer to
    // item 10 sends both.
    for (const auto &[item, letter] : {std::pair{7, "B"}, std::pair{10, "C"}}) {
        form->ComboBox5->setCurrentIndex(item - 1);
        form->ComboBox5Change();
        choose(QString::fromLatin1(letter));
    }
    form->Button1Click();
    // Index 11 is blank 12, which leaves the first eleven blanks empty; the restored answer must
    // return to its own place and not to the first one.
    form->ComboBox13->setCurrentIndex(11);
    form->FillEntry->setText(QStringLiteral("肝臟"));
    form->Button14Click();
    form->Button11Click();
    form->EssayAnswer->setPlainText(QStringLiteral("答一"));
    // Leaving the essay is what backs it up; without this step the second form would have nothing
    // to restore.
    form->EssayNextClick();
    // Drops everything the form held, so the one opened next has to take the answers from the
    // backups.
    form.reset();

    openForm();
    // answerAt counts from 0 and answerLabel from 1, so 6 and 7 both mean item 7.
    EXPECT_EQ(form->Paper.answerAt(6), "B");
    EXPECT_EQ(form->Paper.answerAt(9), "C");
    EXPECT_EQ(sheet->answerLabel(7)->text(), "B");
    EXPECT_EQ(form->AnsweredCount->text(), "2");
    EXPECT_TRUE(form->Paper.FillCheck);
    EXPECT_EQ(form->ListBox1->item(11)->text(), QStringLiteral("(12)肝臟"));
    EXPECT_EQ(form->Paper.SFillAns.value(11), QStringLiteral("肝臟"));
    EXPECT_EQ(form->Paper.QAnswerList.value(0), QStringLiteral("答一"));
    EXPECT_EQ(form->EssayAnswer->toPlainText(), QStringLiteral("答一"));
    // The answers come back without a message to the candidate.
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

XUMEXAM_ON_BOTH_BACKENDS(SessionHandInTest);

} // namespace
