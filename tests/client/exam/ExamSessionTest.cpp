#include "ExamSession.h"
#include "ClientModuleUnit1.h"
#include "PaperFixture.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

class ExamSessionTest : public PaperFixture
{
};

TEST_P(ExamSessionTest, EachAnswerGoesToTheItemOnScreenUnderItsIdAndCompletionComesFromTheAnswers)
{
    Exam exam;
    // Paper version 1 orders by OrderbyB: 二, 一, 三.
    chooseExam(exam, {{"一", "A", 1, 0, 2}, {"二", "B", 1, 0, 1}, {"三", "C", 1, 0, 3}});
    const QVariantList ids =
        serverColumn("ExamitemProvider", "Select * from Examitem where examid = :Q1 order by OrderbyB", "id",
                     {{"Q1", CM1->Examid}});
    ExamSession session(context(), false);
    ASSERT_EQ(session.begin(), QString());
    ASSERT_EQ(session.itemCount(), 3);
    EXPECT_EQ(session.current(), 0);
    EXPECT_EQ(session.currentItem()->question.trimmed(), QStringLiteral("二"));
    EXPECT_EQ(session.Paper.itemIds(),
              (QList<int>{ids.value(0).toInt(), ids.value(1).toInt(), ids.value(2).toInt()}));
    EXPECT_FALSE(session.goTo(3));
    EXPECT_FALSE(session.goTo(-1));
    EXPECT_EQ(session.current(), 0);

    session.Elapsed.ExamMin = 17;
    const QStringList letters = {"C", "A", "D"};
    for (int i : {1, 0, 2}) {
        ASSERT_TRUE(session.goTo(i));
        session.answer(letters.at(i));
        // Leaving an item notes the minute once every item has its answer.
        session.moveTo(i, letters.at(i), true);
        EXPECT_EQ(session.Elapsed.ExamMinute, i == 2 ? 17 : 0) << i;
    }
    EXPECT_EQ(session.Paper.answersInOrder(), letters);
    EXPECT_EQ(session.unansweredCount(), 0);
    // The last item of the paper sent the three rows, each under the id of the item it answers.
    EXPECT_EQ(serverColumn("DSPExamBackupChoice",
                           "Select * from ExamBackupChoice where Examid = :Q1 order by BID", "Id",
                           {{"Q1", CM1->Examid}}),
              (QVariantList{ids.value(1), ids.value(0), ids.value(2)}));

    // Leaving with the selector's empty letter takes the answer back without a backup row; marks
    // are the item's own.
    EXPECT_FALSE(session.moveTo(3, QString(), true));
    session.mark(QStringLiteral("▲"));
    EXPECT_EQ(session.unansweredCount(), 1);
    EXPECT_EQ(session.Paper.marksInOrder(), QStringList({"", "", "▲"}));
    EXPECT_EQ(session.Paper.answerAt(2), QString());
    EXPECT_EQ(CM1->CDSExamBackupChoice->recordCount(), 3);
}

TEST_P(ExamSessionTest, AClosedItemDataSetIsAPaperWithoutItems)
{
    Exam exam;
    chooseExam(exam, {{"一", "A", 1, 0, 1}});
    CM1->CDSExamitem->close();
    ExamSession session(context(), false);
    ASSERT_EQ(session.begin(), QString());
    EXPECT_EQ(session.itemCount(), 0);
    EXPECT_EQ(session.current(), -1);
    EXPECT_EQ(session.currentItem(), nullptr);
    session.answer(QStringLiteral("A"));
    EXPECT_FALSE(session.moveTo(0, QStringLiteral("A"), true));
    EXPECT_EQ(session.Elapsed.ExamMinute, 0);
    EXPECT_FALSE(CM1->CDSExamitem->isActive());
}

XUMEXAM_ON_BOTH_BACKENDS(ExamSessionTest);

} // namespace
