/*
 * Follows an exam's essay questions through writing, navigation, saving and reopening. store()
 * keeps a question in memory under its number, and save() replaces the exam's ExamAns rows with
 * what is in memory. Numbers may have gaps while writing and are saved with them; reopening
 * numbers the questions from 1 without gaps. The total of the points goes to CM1->ScoreA, by
 * leave() or when the exam is opened.
 */
#include "EssayItems.h"
#include "AuthoringFixture.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Adds nothing to the fixture but gives these tests a suite name of their own.
class EssayItemsTest : public AuthoringFixture
{
};

TEST_P(EssayItemsTest, QuestionsAreWrittenMovedAmongSavedAndReopenedInOrder)
{
    const int examid = addExam(2100001, {{"AnsQuiz", 1}});
    openExam(examid);
    EssayItems essay(context());
    QString failure;
    const EssayItems::Opened empty = essay.open(&failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(empty.status, QStringLiteral("已編製問答題數 0 題"));
    // Zero stands for no question to go to, here because none is written yet.
    EXPECT_EQ(essay.next(0), 0);
    EXPECT_EQ(essay.totalText(), QStringLiteral("0.00"));
    // With nothing written, saving does nothing.
    EXPECT_EQ(essay.save().step, EssayItems::Nothing);

    // The rows run in order on one object, so each builds on those before. An empty text is
    // accepted if it has points. A refusal stays on its question, so question 4 can be stored at
    // the second try, and question 50 has no next one.
    struct Case
    {
        int n;
        QString text, points;
        EssayItems::Step step;
        QString message;
        int next;
    } cases[] = {
        {1, QStringLiteral("試述心臟"), QStringLiteral("10"), EssayItems::Done, {}, 2},
        {2, QString(), QStringLiteral("5"), EssayItems::Done, {}, 3},
        {3, QStringLiteral("沒有配分"), QString(), EssayItems::Refused, QStringLiteral("配分填寫不完整!"), 3},
        {4, QStringLiteral("試述腎元"), QStringLiteral("abc"), EssayItems::Refused,
         QStringLiteral("第 4 題的配分「abc」不是整數!"), 4},
        {4, QStringLiteral("試述腎元"), QStringLiteral("20"), EssayItems::Done, {}, 5},
        {50, QStringLiteral("末題"), QStringLiteral("1"), EssayItems::Done, {}, 50},
    };
    for (const Case &c : cases) {
        const EssayItems::Result stored = essay.store(c.n, c.text, c.points, QStringLiteral("0.00"));
        EXPECT_EQ(stored.step, c.step) << c.n;
        EXPECT_EQ(stored.message, c.message) << c.n;
        EXPECT_EQ(stored.nextQuestion, c.next) << c.n;
    }
    // Question 3 was refused and isn't written, so nothing follows 2 directly although 4 exists.
    EXPECT_EQ(essay.next(2), 0);
    EXPECT_EQ(essay.next(0), 1);
    EXPECT_EQ(EssayItems::prior(1), 0);
    EXPECT_EQ(essay.status(), QStringLiteral("已編製問答題數 4 題"));
    // The sum is 10 + 5 + 20 + 1 = 36; the refused entries add nothing.
    EXPECT_EQ(essay.totalText(), QStringLiteral("36.00"));
    EXPECT_TRUE(essay.overview().startsWith(QStringLiteral("\n(1) 試述心臟\n配分: 10 分\n")));

    EXPECT_EQ(essay.save().message, QStringLiteral("資料已存檔更新!"));
    // The gaps are saved as they are, and question 2 keeps its row with an empty text.
    EXPECT_EQ(serverColumn("ExamAnsProvider", "Select * from ExamAns where examid = :Q1 order by idseq",
                           "idseq", {{"Q1", examid}}),
              (QVariantList{1, 2, 4, 50}));
    EXPECT_EQ(serverTexts("ExamAnsProvider", "Select * from ExamAns where examid = :Q1 order by idseq",
                          "AnsQuiz", {{"Q1", examid}})
                  .value(1),
              QString());
    essay.leave(QStringLiteral("36.00"));
    EXPECT_DOUBLE_EQ(CM1->ScoreA, 36.0);

    // Cleared first, so the value found after opening must come from the saved rows.
    CM1->ScoreA = 0;
    EssayItems reopened(context());
    const EssayItems::Opened opened = reopened.open(&failure);
    EXPECT_EQ(opened.count, 4);
    EXPECT_EQ(opened.status, QStringLiteral("已編製問答題數 4 題  總分: 36"));
    EXPECT_DOUBLE_EQ(CM1->ScoreA, 36.0);
    // Reading the rows closes the gaps: question 4 is now 3 and question 50 is now 4.
    EXPECT_EQ(reopened.question(3), QStringLiteral("試述腎元"));
    EXPECT_EQ(reopened.question(4), QStringLiteral("末題"));
    EXPECT_FALSE(reopened.written(5));
    EXPECT_TRUE(reopened.overview().contains(QStringLiteral("(3) 試述腎元\n配分: 20\n")));

    // Saving again replaces the four rows by the renumbered ones.
    EXPECT_EQ(reopened.save().step, EssayItems::Done);
    EXPECT_EQ(serverColumn("ExamAnsProvider", "Select * from ExamAns where examid = :Q1 order by idseq",
                           "idseq", {{"Q1", examid}}),
              (QVariantList{1, 2, 3, 4}));
}

XUMEXAM_ON_BOTH_BACKENDS(EssayItemsTest);

} // namespace
