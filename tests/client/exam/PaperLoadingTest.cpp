/*
 * Checks how the parts of a chosen exam are read into an ExamPaper: the choice items from the data
 * set that is already open, the fill-in passage with its blanks, and the essay questions from the
 * server. Seeded rows are given out of order, so the expected lists also show the sorting. The
 * lists of one part run parallel, with one entry per item, blank or question, and the answers
 * start out empty.
 */
#include "PaperLoading.h"
#include "PaperFixture.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Adds nothing to its base; TEST_P takes the suite name from the class, so these tests need a type
// of their own.
class PaperLoadingTest : public PaperFixture
{
};

TEST_P(PaperLoadingTest, ItemsComeInTheOrderOfTheOpenItemDataSet)
{
    Exam exam;
    chooseExam(exam, {{"甲", "A", 2, 0, 3}, {"乙", "C", 2.5, 0, 1}, {"丙", "D", 1, 0, 2}});
    // Leftovers from another paper, and of the wrong length: the loading has to replace them with
    // one 0 for each of the three items.
    CM1->ItemB = {1, 1};
    ExamPaper paper;
    PaperLoading loading(context());
    EXPECT_EQ(loading.loadChoiceItems(paper, true), 3);
    // A candidate's paper comes without its keys: the server gives them at the hand-in.
    EXPECT_EQ(paper.QAns, QStringList({"", "", ""}));
    ASSERT_EQ(paper.Items.size(), 3);
    EXPECT_EQ(paper.Items.at(0).question.trimmed(), QStringLiteral("乙"));
    EXPECT_TRUE(paper.Items.at(0).key.isEmpty());
    EXPECT_DOUBLE_EQ(paper.Items.at(0).points, 2.5);
    EXPECT_EQ(paper.itemIds().size(), 3);
    EXPECT_EQ(paper.Items.at(0).choices.size(), 4);
    // The order keys 3, 1, 2 put 乙 first, then 丙, then 甲, so the points 2, 2.5, 1 come out as 2.5,
    // 1, 2.
    EXPECT_EQ(paper.TChoiceScore, QStringList({"2.5", "1", "2"}));
    EXPECT_EQ(paper.answersInOrder(), QStringList({"", "", ""}));
    EXPECT_EQ(paper.marksInOrder(), QStringList({"", "", ""}));
    for (const QVector<int> *highlights : {&CM1->ItemA, &CM1->ItemB, &CM1->ItemC, &CM1->ItemD})
        EXPECT_EQ(*highlights, QVector<int>({0, 0, 0}));
    // The cursor is where the consent form left it.
    EXPECT_EQ(CM1->CDSExamitem->recordNo(), 1);

    // A paper without its multiple-choice part keeps only the sizes.
    ExamPaper noChoice;
    // The same open data set is read a second time and gives three items again, so the first
    // loading did not use it up.
    EXPECT_EQ(loading.loadChoiceItems(noChoice, false), 3);
    EXPECT_EQ(noChoice.TChoiceScore.size(), 3);
    EXPECT_TRUE(noChoice.QAns.isEmpty());

    // A closed item data set is no paper: it is not opened again on whatever command it was left with.
    CM1->CDSExamitem->close();
    ExamPaper none;
    EXPECT_EQ(loading.loadChoiceItems(none, true), 0);
    EXPECT_FALSE(CM1->CDSExamitem->isActive());
}

TEST_P(PaperLoadingTest, TheFillInPartIsThePassageAndItsBlanksByNumber)
{
    Exam exam;
    exam.fill = true;
    chooseExam(exam, {}, "台灣的首都是(1)，\r\n最高的山是(2)。", {{2, "玉山", 4}, {1, "台北", 6.5}});
    ExamPaper paper;
    const PaperLoading::Result loaded = PaperLoading(context()).loadFillIn(paper);
    ASSERT_EQ(loaded.step, PaperLoading::Loaded) << loaded.message.toStdString();
    EXPECT_TRUE(paper.FillCheck);
    // As stored, its line break too.
    EXPECT_EQ(paper.FillPassage, QStringLiteral("台灣的首都是(1)，\r\n最高的山是(2)。"));
    EXPECT_EQ(paper.TFillAns, QStringList({"", ""})) << "the blanks' keys come at the hand-in";
    // The paper holds the keys and the points twice, under two names each, and both lists of a
    // pair have to agree after loading.
    EXPECT_EQ(paper.AnsList, paper.TFillAns);
    // Blank 1 was seeded last with 6.5 points and comes first here, because the order is that of
    // idseq.
    EXPECT_EQ(paper.TFillScore, QStringList({"6.5", "4"}));
    EXPECT_EQ(paper.ScoreList, paper.TFillScore);
    EXPECT_EQ(paper.SFillAns, QStringList({"", ""}));
    EXPECT_EQ(paper.GetFillScoreList, QStringList({"", ""}));
}

TEST_P(PaperLoadingTest, EssayQuestionsComeByNumberWithEmptyAnswers)
{
    Exam exam;
    exam.essay = true;
    chooseExam(exam, {}, {}, {}, {{2, "說明 TCP。", 12}, {1, "說明 IP。", 8}});
    ExamPaper paper;
    // A position left from an earlier paper, which the loading has to set back to the first
    // question.
    paper.QFlag = 5;
    ASSERT_EQ(PaperLoading(context()).loadEssays(paper).step, PaperLoading::Loaded);
    EXPECT_TRUE(paper.AnsCheck);
    EXPECT_EQ(paper.QFlag, 0);
    EXPECT_EQ(paper.QItemList, QStringList({"說明 IP。", "說明 TCP。"}));
    EXPECT_EQ(paper.QAnsScoreList, QStringList({"8", "12"}));
    EXPECT_EQ(paper.QAnswerList, QStringList({"", ""}));
}

TEST_P(PaperLoadingTest, APartWithoutRowsIsEmptyAndAServerErrorLeavesThePaperAsItWas)
{
    Exam exam;
    exam.fill = exam.essay = true;
    chooseExam(exam);
    PaperLoading loading(context());
    ExamPaper paper;
    // An old passage must not survive when the exam has none: a part without rows counts as
    // loaded, and loading it empties the field.
    paper.FillPassage = QStringLiteral("old");
    ASSERT_EQ(loading.loadFillIn(paper).step, PaperLoading::Loaded);
    EXPECT_TRUE(paper.FillPassage.isEmpty());
    EXPECT_EQ(paper.blankCount(), 0);
    ASSERT_EQ(loading.loadEssays(paper).step, PaperLoading::Loaded);
    EXPECT_EQ(paper.essayCount(), 0);

    server->stop();
    // A new paper, so that the two part flags are still false and a flag set before the failed
    // read would show.
    ExamPaper untouched;
    const PaperLoading::Result fill = loading.loadFillIn(untouched);
    EXPECT_EQ(fill.step, PaperLoading::ServerError);
    EXPECT_FALSE(fill.message.isEmpty());
    EXPECT_FALSE(untouched.FillCheck);
    EXPECT_EQ(loading.loadEssays(untouched).step, PaperLoading::ServerError);
    EXPECT_FALSE(untouched.AnsCheck);
}

XUMEXAM_ON_BOTH_BACKENDS(PaperLoadingTest);

} // namespace
