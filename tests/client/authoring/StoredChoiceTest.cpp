/*
 * Checks the editing of stored choice questions: saving an item, redrawing the exam's sort keys
 * and giving the items one common score. StoredChoice works on the shared CM1 datasets, so the
 * exam row must be opened first and the current item is whichever row CDSExamitem stands on. The
 * results are then read back from the server.
 */
#include "StoredChoice.h"
#include "AuthoringFixture.h"
#include "ItemEditing.h"
#include "SortKeys.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

class StoredChoiceTest : public AuthoringFixture
{
protected:
    // Collects the sort key columns of the item with the lowest id, as stored on the server.
    // Comparing two such lists shows whether a save in between drew new keys.
    QVariantList keysOfFirstItem(int examid)
    {
        QVariantList keys;
        for (const char *field : SortKeys::fieldNames())
            keys << serverColumn("ExamitemProvider", "Select * from Examitem where examid = :Q1 order by id",
                                 field, {{"Q1", examid}})
                        .value(0);
        return keys;
    }
    // Hides the fixture's method of the same name for this class. It opens just the exam row,
    // leaving the items to StoredChoice::open().
    void openExam(int examid)
    {
        CM1->Examid = examid;
        CM1->CDSXumexamid->setCommandText(QStringLiteral("Select * from xumexamid where examid = :Q1"));
        CM1->CDSXumexamid->setParam(QStringLiteral("Q1"), examid);
        ASSERT_TRUE(CM1->CDSXumexamid->open());
    }
};

TEST_P(StoredChoiceTest, SavingDrawsNewKeysUntilACandidateHasStarted)
{
    const int examid = addExam();
    addStoredItems(examid, 2, 2100002);
    openExam(examid);
    StoredChoice choice(context());
    QString failure;
    ASSERT_TRUE(choice.open(&failure)) << failure.toStdString();
    EXPECT_EQ(choice.caption(),
              QStringLiteral("試卷編號: %1  科目: 解剖學  格式: 選擇題 第 1 / 2 筆").arg(examid));

    ItemFields fields = ItemEditing::read(*CM1->CDSExamitem);
    const QVariantList seeded = keysOfFirstItem(examid);
    const StoredChoice::Result first = choice.save(fields);
    EXPECT_EQ(first.message, QStringLiteral("資料已上傳更新!"));
    EXPECT_TRUE(first.notice.isEmpty());
    const QVariantList once = keysOfFirstItem(examid);
    // The workstation's ticks are moved on so that the second save does not happen at the same
    // moment as the first; its keys must differ.
    environment->workstation().advanceTicks(123457);
    choice.save(fields);
    const QVariantList twice = keysOfFirstItem(examid);
    EXPECT_NE(once, seeded);
    EXPECT_NE(twice, once);
    // The items were added for 2100002, so finding 2100001 here shows that a save records the
    // teacher who made it.
    EXPECT_EQ(serverColumn("ExamitemProvider", "Select * from Examitem where examid = :Q1 order by id",
                           "Creatorid", {{"Q1", examid}})
                  .value(0)
                  .toInt(),
              2100001);

    // An order row for a candidate marks the exam as started. New keys would now reorder questions
    // somebody is already answering, so the save must keep them and say so, while the changed
    // question text is still written.
    insertRows("DSPExamOrderSequence",
               {row({{"Examid", examid}, {"Userid", "4100001"}, {"OrderSequence", 7}})});
    fields.question = QStringLiteral("改過的題目");
    const StoredChoice::Result kept = choice.save(fields);
    EXPECT_EQ(kept.message, QStringLiteral("資料已上傳更新!"));
    EXPECT_EQ(kept.notice, QStringLiteral("本試卷已有考生作答，題目排序保持不變!"));
    EXPECT_EQ(keysOfFirstItem(examid), twice);
    EXPECT_EQ(storedQuestions(examid).value(0), QStringLiteral("改過的題目"));
}

TEST_P(StoredChoiceTest, OneScoreForAllAndTheTotal)
{
    const int examid = addExam();
    addStoredItems(examid, 3);
    openExam(examid);
    StoredChoice choice(context());
    QString failure;
    ASSERT_TRUE(choice.open(&failure));
    EXPECT_EQ(choice.total(), QStringLiteral("選擇題試卷總分為: 15.00"));
    EXPECT_EQ(choice.sameScore(QStringLiteral(" "), yes).message, QStringLiteral("配分欄須有分數值!"));
    EXPECT_EQ(choice.sameScore(QStringLiteral("x2"), yes).message, QStringLiteral("配分須為數字!"));
    // Moved off the first row so that the check below can tell whether the position is restored
    // after the scores of the other rows were changed.
    CM1->CDSExamitem->setRecordNo(2);
    EXPECT_EQ(choice.sameScore(QStringLiteral("3"), yes).message, QStringLiteral("試題配分已修改完成!"));
    EXPECT_EQ(CM1->CDSExamitem->recordNo(), 2);
    // Three items at 3 points each make 9.00, down from 15.00. The two refused calls before gave a
    // blank and a text that is not a number.
    EXPECT_EQ(choice.total(), QStringLiteral("選擇題試卷總分為: 9.00"));
    EXPECT_EQ(serverColumn("ExamitemProvider", "Select * from Examitem where examid = :Q1", "score",
                           {{"Q1", examid}}),
              QVariantList({3.0, 3.0, 3.0}));
}

XUMEXAM_ON_BOTH_BACKENDS(StoredChoiceTest);

} // namespace
