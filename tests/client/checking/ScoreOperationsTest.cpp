/*
 * Exercises grading, score merging, rescoring, hand entry and student review against a running
 * test server, without opening a window. The usual path is to seed an exam, hand in papers, fetch
 * the exam as the teacher and pass it with its student list to TeacherGrading, PaperRows and
 * ScoreTotals. Results are judged by the returned step and message, and stored data by reading the
 * rows back from the server. The student list is a copy taken when it is asked for, so hand-ins
 * must come first. Expected choice scores follow from the seeded key A, B, where the first item
 * gives 40 points and the second 10.
 */
#include "CheckingFixture.h"
#include "PaperRows.h"
#include "ScoreTotals.h"
#include "StudentReview.h"
#include "TeacherGrading.h"
#include "text/CodePage.h"
#include "WireTestClient.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

class ScoreOperationsTest : public CheckingFixture
{
protected:
    // Leaves the teacher signed in for whatever follows, so a test that needs another user must
    // switch after this call. The size check does not stop the test; on an empty list value(0)
    // gives a default exam instead of reading out of range.
    CheckedExam onlyExam()
    {
        beTeacher();
        const TeacherGrading::Exams exams = TeacherGrading(context()).query(112, 2);
        EXPECT_EQ(exams.exams.size(), 1);
        return exams.exams.value(0);
    }
    QVector<StudentId> studentsOf(const CheckedExam &exam)
    {
        return TeacherGrading(context()).students(exam, 112, 2).students;
    }
};

// Follows one paper from hand-in to the CSV file. The id has to keep its leading zero in the
// student list, the score rows and the report, although the fill-in rows are looked up by the
// number 912345.
TEST_P(ScoreOperationsTest, ALeadingZeroStudentIsGradedMergedAndReported)
{
    seedExam({});
    handIn({"4100001", "王小明", {"A", "C"}, {"( 1)肝", "( 2)heart "}, {"肝臟代謝"}});
    handIn({"0912345", "陳志豪", {"A", "B"}, {"( 1) 肝", ""}, {"解毒"}});
    const CheckedExam exam = onlyExam();
    EXPECT_EQ(exam.text, QStringLiteral("[%1]解剖學(期中考       )").arg(exam.examid));
    EXPECT_TRUE(exam.choice && exam.fill && exam.essay);
    const QVector<StudentId> students = studentsOf(exam);
    ASSERT_EQ(students.size(), 2);
    // The list comes in id order, not hand-in order: 0912345 handed in second but stands first.
    // The paper key below relies on that.
    EXPECT_EQ(students.at(0).text, QStringLiteral("0912345"));
    EXPECT_EQ(students.at(1).text, QStringLiteral("4100001"));

    const PaperKey paper{exam.examid, students.at(0), 112, 2};
    PaperRows rows(context());
    PaperRows::FillView fill;
    QString failure;
    ASSERT_TRUE(rows.fillView(paper, true, &fill, &failure)) << failure.toStdString();
    // The number in brackets in a mark is the score stored for the blank, as the query further
    // down confirms with 12.5 and 0. The X is decided separately, so a blank can show X and still
    // carry points.
    EXPECT_EQ(fill.keyLines, QStringList({"( 1)肝", "( 2)Heart"}));
    // Right at hand-in (trimmed answer), but the line has a space after its label.
    EXPECT_EQ(fill.marks, QStringList({"X*(12.5)", "X*(0)"}));
    EXPECT_EQ(fill.question, QStringLiteral("右上腹 (1)___ 與 (2)___"));
    PaperRows::Scores scores;
    ASSERT_TRUE(rows.scores(paper, &scores, &failure));
    EXPECT_TRUE(scores.found);
    // Both answers match the key, so this is the full 40 + 10.
    EXPECT_DOUBLE_EQ(scores.choice, 50);

    TeacherGrading grading(context());
    // One entry that is not a number refuses the whole upload. The stored scores stay at 12.5 and
    // 0, so the valid 5 for the second blank is not written either.
    const TeacherGrading::Points refused = grading.uploadFill(paper, {"abc", "5"});
    EXPECT_EQ(refused.step, TeacherGrading::Refused);
    EXPECT_TRUE(refused.message.contains("第 1 題")) << refused.message.toStdString();
    const QString blanks =
        QStringLiteral("Select * from ExamFillAnswer where (examid = :Q1) and (Userid = :Q2) "
                       "order by idseq");
    EXPECT_EQ(serverTexts("ExamFillAnswerProvider", blanks, "score", {{"Q1", exam.examid}, {"Q2", 912345}}),
              QStringList({"12.5", "0"}));
    // The new sum, 10 + 2.5, equals the old one, 12.5 + 0. The total alone would not show a
    // change, so the single scores are read again.
    EXPECT_DOUBLE_EQ(grading.uploadFill(paper, {"10", "2.5"}).total, 12.5);
    EXPECT_EQ(serverTexts("ExamFillAnswerProvider", blanks, "score", {{"Q1", exam.examid}, {"Q2", 912345}}),
              QStringList({"10", "2.5"}));
    const TeacherGrading::Points essay = grading.awardEssay(paper, 1, "15");
    EXPECT_EQ(essay.step, TeacherGrading::Done) << essay.message.toStdString();
    EXPECT_EQ(TeacherGrading::essayLabel(essay.points), QStringLiteral("各題評分: (1) 15 分| "));

    ScoreTotals totals(context());
    EXPECT_EQ(totals.merge(exam, students, 112, 2).message, QStringLiteral("成績整併成功"));
    // 50 for choice, 12.5 for the uploaded blanks and 15 for the essay. Combined becomes 1 once a
    // row has been merged.
    EXPECT_EQ(scoreTexts("TScore", "0912345"), QStringList({"77.5"}));
    EXPECT_EQ(scoreTexts("Combined", "0912345"), QStringList({"1"}));
    // Nobody graded this paper by hand, so the sum uses what the hand-in gave, and the open essay
    // adds nothing. The answer "heart " still earns its 5 points against the key "Heart".
    EXPECT_EQ(scoreTexts("TScore", "4100001"), QStringList({"57.5"})); // 40 + 12.5 + 5

    const ScoreTotals::Report report = totals.report(exam.examid);
    ASSERT_EQ(report.report.lines.size(), 5);
    // Three lines precede the students, so index 3 is the first student and 3 + 2 gives the five
    // lines.
    EXPECT_EQ(report.report.lines.at(3), QStringLiteral("0912345, 陳志豪, 50.00, 12.50, 15.00, 77.50"));
    EXPECT_EQ(report.message, QStringLiteral("共有 2 筆考生成績，成績按右鍵可另存*.csv檔!"));
    const QString csv = environment->settings().workingFolder().filePath("report.csv");
    EXPECT_EQ(totals.saveCsv(csv, report.report.lines), QString());
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so this compares raw bytes, including the CP950
    // encoding and the line ends.
    EXPECT_EQ(file.readAll(), ScoreReport::csv(report.report.lines, CodePage("CP950")));
}

TEST_P(ScoreOperationsTest, TheMergeTotalsThePartsAndLeavesHandEnteredRows)
{
    seedExam({});
    handIn({"4100001", "王小明", {"A", "C"}, {"( 1)肝", "( 2)x"}, {"肝臟代謝"}});
    handIn({"4100002", "李美華", {"A", "B"}, {"", ""}, {""}});
    const CheckedExam exam = onlyExam();
    // Before the merge the stored exam type carries a suffix in brackets; the merge rewrites it to
    // the plain type checked below.
    EXPECT_EQ(scoreTexts("examtype", "4100001"), QStringList({"期中考(待確)"}));
    const QVector<StudentId> students = studentsOf(exam);
    TeacherGrading(context()).awardEssay({exam.examid, students.at(0), 112, 2}, 1, "20");
    ScoreTotals totals(context());
    dialogs.reset();
    // Entered before the merge, so that the merge meets a hand-made row for this student. The
    // parts add up to 1 + 2 + 3.5 = 6.5, and the row is stored with Combined = 9.
    EXPECT_EQ(totals.enterByHand(exam, "4100002", "1", "2", "3.5").message,
              QStringLiteral("學號 4100002 手工輸入(修改)成績成功!"));
    EXPECT_EQ(totals.merge(exam, students, 112, 2).step, ScoreTotals::Done);
    // 40 for the first choice item, 12.5 for the first blank and 20 for the essay; the wrong blank
    // "x" adds nothing.
    EXPECT_EQ(scoreTexts("TScore", "4100001"), QStringList({"72.5"}));
    EXPECT_EQ(scoreTexts("Combined", "4100001"), QStringList({"1"}));
    EXPECT_EQ(scoreTexts("examtype", "4100001"), QStringList({"期中考"}));
    // The hand-entered row stays; the merge writes the student's online row beside it.
    EXPECT_EQ(
        serverTexts("ExamScoreProvider",
                    "Select * from ExamScore where (Examid = :Q1) and (Userid = :Q2) and (Combined = 9)",
                    "TScore", {{"Q1", exam.examid}, {"Q2", "4100002"}}),
        QStringList({"6.5"}));
}

TEST_P(ScoreOperationsTest, AMergeWhoseServerFailsLeavesEachStudentARow)
{
    seedExam({});
    handIn({"4100001", "王小明", {"A", "C"}, {"( 1)肝", "( 2)x"}, {"a"}});
    handIn({"4100002", "李美華", {"A", "B"}, {"", ""}, {"b"}});
    const CheckedExam exam = onlyExam();
    // The callback gets a student's index before that student's row is written. Stopping the
    // server at index 1 therefore lets the first student finish and makes the second fail.
    const ScoreTotals::Result merged =
        ScoreTotals(context()).merge(exam, studentsOf(exam), 112, 2, [this](int i) {
            if (i == 1)
                server->stop();
        });
    EXPECT_EQ(merged.step, ScoreTotals::Failed);
    // The first server is down, so the rows are read through a second one, and the client has to
    // be replaced because it was bound to the old port.
    std::unique_ptr<TestServer> again = TestServer::besides(*server);
    QString error;
    ASSERT_TRUE(again->start({}, &error)) << error.toStdString();
    client = std::make_unique<WireTestClient>(again->port());
    EXPECT_EQ(scoreTexts("Combined", "4100001"), QStringList({"1"}));
    // The row from the hand-in is still there and still unmerged: the failed merge did not remove
    // it.
    EXPECT_EQ(scoreTexts("Combined", "4100002"), QStringList({"0"}));
}

TEST_P(ScoreOperationsTest, KeyCorrectionsAndRescoringWriteOnlyWhatMatches)
{
    // The flags switch on the choice, fill-in and essay parts, in that order.
    seedExam({true, false, false});
    handIn({"4100001", "王小明", {"A", "C"}, {}, {}});
    handIn({"4100002", "李美華", {"B", "B"}, {}, {}});
    const CheckedExam exam = onlyExam();
    const QVector<StudentId> students = studentsOf(exam);
    QVector<PaperRows::ChoiceRow> rows;
    QString failure;
    // One student's rows are enough to learn the item ids; the corrections below apply to the
    // whole exam.
    PaperRows(context()).choiceRows({exam.examid, students.at(0), 112, 2}, &rows, &failure);
    ASSERT_EQ(rows.size(), 2);
    ScoreTotals totals(context());

    // Nobody answered D to the second item, so no row changes and the caller gets Nothing without
    // a message.
    const ScoreTotals::Count none =
        totals.acceptSecondAnswer(exam.examid, QString::number(rows.at(1).itemId), "B", "D", 112, 2);
    EXPECT_EQ(none.step, ScoreTotals::Nothing);
    EXPECT_TRUE(none.message.isEmpty());
    // Only the first student's C qualifies. This call does not touch the score, which waits for
    // rescore().
    const ScoreTotals::Count second =
        totals.acceptSecondAnswer(exam.examid, QString::number(rows.at(1).itemId), "B", "C", 112, 2);
    EXPECT_EQ(second.rows, 1);
    EXPECT_EQ(second.message, QStringLiteral("共更新 1 筆資料! 給分在按[重計分]按鈕後才會修正!"));

    // The new key is trimmed before use. From here on the first student's A is wrong and the
    // second student's B is right.
    EXPECT_EQ(totals.changeKey(rows.at(0).itemId, " B ", 112, 2).message,
              QStringLiteral("答案已由 A 更新為 B"));
    // A student with choice rows and no score row gets a complete one.
    ClientDataSet &scores = *CM1->CDSExamScore;
    scores.setCommandText("Select * from ExamScore where (Examid = :Q1) and (Userid = :Q2)");
    scores.setParam("Q1", exam.examid);
    scores.setParam("Q2", "4100002");
    ASSERT_TRUE(scores.open());
    scores.deleteRecord();
    // The deletion is only local until this call; without it rescore() would still find the old
    // row.
    ASSERT_EQ(scores.applyUpdates(0), 0);
    EXPECT_EQ(totals.rescore(exam, students, 112, 2).message, QStringLiteral("選擇題分數已更新完成!"));
    // With the key now B, the first student gets 0 + 10. The second answered B, B and gets 40 + 10
    // = 50.
    EXPECT_EQ(scoreTexts("score", "4100001"), QStringList({"10"})); // the accepted C
    EXPECT_EQ(scoreTexts("score", "4100002"), QStringList({"50"}));
    EXPECT_EQ(scoreTexts("coursename", "4100002"), QStringList({"解剖學"}));
}

TEST_P(ScoreOperationsTest, AnEssayOnlyExamListsItsStudentsAndTakesAHandEntry)
{
    seedExam({false, false, true});
    handIn({"4100003", "陳志豪", {}, {}, {"答"}});
    const CheckedExam exam = onlyExam();
    const QVector<StudentId> students = studentsOf(exam);
    // There are no choice or fill-in rows here, so the list must also find students who have
    // nothing but an essay answer.
    ASSERT_EQ(students.size(), 1);
    EXPECT_EQ(students.at(0).text, QStringLiteral("4100003"));
    // This student handed nothing in, so the entry has to create the score row: 0 + 0 + 18.
    EXPECT_EQ(ScoreTotals(context()).enterByHand(exam, "4100004", "0", "0", "18").step, ScoreTotals::Done);
    EXPECT_EQ(scoreTexts("TScore", "4100004"), QStringList({"18"}));
    EXPECT_EQ(scoreTexts("Combined", "4100004"), QStringList({"9"}));
    EXPECT_FALSE(ScoreTotals::handEntryIdValid("41a"));
    EXPECT_FALSE(ScoreTotals::handEntryPointsValid("x"));
}

TEST_P(ScoreOperationsTest, TheExamsTeacherEntersByHandLearningOnlyTheNamesOfTheCourse)
{
    seedExam({false, false, true});
    insertRows("ExamUserProvider",
               {row({{"userid", "4100005"},
                     {"username", "張雅婷"},
                     {"sid", "A2234567"},
                     {"email", "y@cl.edu.tw"}}),
                row({{"userid", "4100006"}, {"username", "黃冠宇"}, {"sid", "B1234567"}})});
    // Both users exist, but only this one is enrolled in the course, and only this one's name may
    // end up in the score row.
    insertRows("ExamCourseUserProvider",
               {row({{"syear", "112"}, {"sem", "2"}, {"seqno", kCourse}, {"userid", "4100005"}})});
    const CheckedExam exam = onlyExam();
    // Must follow onlyExam(), which signs in a teacher of its own.
    signIn(QStringLiteral("2100001"), 2);
    ScoreTotals totals(context());
    const struct
    {
        const char *id;
        const char *name; // stored with the scores
    } cases[] = {{"4100005", "張雅婷"}, {"4100006", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const ScoreTotals::Result entered = totals.enterByHand(exam, c.id, "0", "0", "17");
        EXPECT_EQ(entered.step, ScoreTotals::Done) << entered.message.toStdString();
        EXPECT_EQ(scoreTexts("UserName", c.id), QStringList({QString::fromUtf8(c.name)}));
        // Nothing of the user row beyond the name reaches the teacher's workstation.
        EXPECT_TRUE(CM1->CDSExamUser->text(QStringLiteral("sid")).isEmpty());
        EXPECT_TRUE(CM1->CDSExamUser->text(QStringLiteral("email")).isEmpty());
    }

    signIn(QStringLiteral("2100002"), 2);
    // Another user of the same level 2 is turned down, and the stored total has to stay 17 instead
    // of becoming 1.
    EXPECT_EQ(totals.enterByHand(exam, "4100005", "0", "0", "1").step, ScoreTotals::Failed);
    EXPECT_EQ(scoreTexts("TScore", "4100005"), QStringList({"17"}));
}

TEST_P(ScoreOperationsTest, AStudentReviewsOnlyInsideTheWindow)
{
    struct Case
    {
        // The cases differ only in the start time: 8:00 is open for review, 7:00 is already over
        // and 10:00 has not begun.
        QTime start;
        StudentReview::Verdict verdict;
        const char *message;
    } cases[] = {
        {QTime(8, 0), StudentReview::Shown, ""},
        {QTime(7, 0), StudentReview::Closed, "已經不能核對該科答案了!"},
        {QTime(10, 0), StudentReview::NotYet, "該科考試時間未到!"},
    };
    // Each round seeds one more exam, so the one under test is searched by its id and not taken
    // from a fixed position.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Exam definition;
        definition.start = QDateTime(QDate(2024, 2, 1), c.start);
        const int examid = seedExam(definition);
        handIn({"4100001", "王小明", {"A", "C"}, {"( 1)肝", ""}, {""}});
        // query() lists exams only while this flag is set; the end of the test clears it and gets
        // a message instead.
        CM1->AnsCheck = true;
        StudentReview review(context());
        const StudentReview::Exams exams = review.query();
        ASSERT_EQ(exams.step, StudentReview::Listed);
        EXPECT_EQ(exams.selected, 0); // the session's course and type
        int index = 0;
        while (index < exams.exams.size() && exams.exams.at(index).examid != examid)
            ++index;
        ASSERT_LT(index, exams.exams.size());
        const StudentReview::Paper paper = review.selectExam(exams.exams.at(index));
        EXPECT_EQ(paper.step, c.verdict);
        EXPECT_EQ(paper.message, QString::fromUtf8(c.message));
        if (c.verdict == StudentReview::Shown) {
            EXPECT_EQ(paper.rows.size(), 2);
            EXPECT_DOUBLE_EQ(paper.scores.choice, 40);
        }
    }
    CM1->AnsCheck = false;
    EXPECT_EQ(StudentReview(context()).query().message, QStringLiteral("目前不能檢視核對試題!"));
}

TEST_P(ScoreOperationsTest, PaperKeysByVersionAndCoGrading)
{
    seedExam({});
    const CheckedExam exam = onlyExam();
    TeacherGrading grading(context());
    // The answers of one part share a line and an empty line separates the parts. The essay part
    // adds no lines.
    const TeacherGrading::Keys keys = grading.paperKeys(exam, 30);
    EXPECT_EQ(keys.lines, QStringList({"選擇題答案", "1. A  2. B  ", "", "填充題答案", "1. 肝  2. Heart  "}));

    CM1->UserID = QStringLiteral("2100002");
    const QString key = serverTexts("XumexamidProvider", "Select * from XumExamid where examid = :Q1",
                                    "Examidkey", {{"Q1", exam.examid}})
                            .value(0);
    // A wrong exam key is refused. The right one is read straight from the exam's row above.
    EXPECT_EQ(grading.coGrade("112", "2", QString::number(exam.examid), "2100001", "1").step,
              TeacherGrading::Refused);
    const TeacherGrading::CoGrading found =
        grading.coGrade("112", "2", QString::number(exam.examid), "2100001", key);
    EXPECT_EQ(found.step, TeacherGrading::Done);
    EXPECT_EQ(found.exam.text, QStringLiteral("解剖學(期中考       )"));
    // Only the accepted attempt is recorded, under the id set in CM1->UserID; the refused one
    // leaves no event.
    EXPECT_EQ(serverTexts("DSPExamTrack", "Select * from ExamTrack where userid = :Q1", "Event",
                          {{"Q1", "2100002"}}),
              QStringList({"進行核分試卷: " + QString::number(exam.examid)}));
}

// Parameterized tests run only when their suite is instantiated, so this line has to name the
// fixture. Further TEST_P cases of the same fixture need no line of their own.
XUMEXAM_ON_BOTH_BACKENDS(ScoreOperationsTest);

} // namespace
