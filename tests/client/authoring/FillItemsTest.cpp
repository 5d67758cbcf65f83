/*
 * Checks how the answer key of a fill-in exam is built blank by blank, saved together with its
 * passage and loaded again. Entries stay in the FillItems object until save() writes them, so the
 * tests compare the object's texts with rows read from the server. The score total is also passed
 * on through the shared CM1->ScoreF.
 */
#include "FillItems.h"
#include "AuthoringFixture.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

class FillItemsTest : public AuthoringFixture
{
protected:
    // Reads one column of the exam's key from the server, ordered by blank number, so the expected
    // lists show both which blanks were saved and their order.
    QVariantList keyColumn(int examid, const char *field)
    {
        return serverColumn("DSPExamFill", "Select * from ExamFill where examid = :Q1 order by idseq", field,
                            {{"Q1", examid}});
    }
};

TEST_P(FillItemsTest, TheKeyIsStoredBlankByBlankSavedWithThePassageAndReadBackInPlace)
{
    const int examid = addExam(2100001, {{"FillQuiz", 1}});
    openExam(examid);
    FillItems fill(context());
    QString failure;
    const FillItems::Opened empty = fill.open(&failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_FALSE(empty.found);
    EXPECT_EQ(fill.infoLine(), QStringLiteral("試卷編號: %1  科目: 解剖學  格式: 填充題").arg(examid));
    EXPECT_EQ(fill.save(QStringLiteral("文")).message, QStringLiteral("填充題總分未有"));

    const QString fifty(50, QChar(u'甲'));
    // The cases run in order on one FillItems object, so a later one can overwrite or clear what
    // an earlier one stored. The last field is the blank to offer next: one further after a
    // success, the same one after a refusal, and still 100 after storing blank 100.
    struct Case
    {
        int blank;
        QString answer, points;
        FillItems::Step step;
        QString message;
        int next;
    } cases[] = {
        {1, QStringLiteral(" 皮膚 "), QStringLiteral("2"), FillItems::Done, {}, 2},
        {2, fifty, QStringLiteral("2.5"), FillItems::Done, {}, 3},
        {3, fifty + QChar(u'甲'), QStringLiteral("1"), FillItems::Refused,
         QStringLiteral("該題答案太長，建議改為問答題!"), 3},
        {4, QStringLiteral("β"), QStringLiteral("abc"), FillItems::Refused,
         QStringLiteral("第 4 格的配分「abc」不是數字!"), 4},
        {4, QStringLiteral("β"), QStringLiteral("3"), FillItems::Done, {}, 5},
        {100, QStringLiteral("末"), QStringLiteral("1"), FillItems::Done, {}, 100},
        {100, QStringLiteral("末"), QString(), FillItems::Refused, QStringLiteral("填入資料不足!"), 100},
        {0, QStringLiteral("無"), QStringLiteral("1"), FillItems::Nothing, {}, 0},
    };
    for (const Case &c : cases) {
        const FillItems::Result stored = fill.store(c.blank, c.answer, c.points);
        EXPECT_EQ(stored.step, c.step) << c.blank;
        EXPECT_EQ(stored.message, c.message) << c.blank;
        EXPECT_EQ(stored.nextBlank, c.next) << c.blank;
    }
    // The spaces typed around the answer are gone, and the points are shown in brackets behind it.
    EXPECT_EQ(fill.entry(1), QStringLiteral("(1) 皮膚 [2]"));
    // Blank 3 was refused for 51 characters and never held an entry, whereas the 50 characters of
    // blank 2 were accepted.
    EXPECT_TRUE(fill.entry(3).isEmpty());
    EXPECT_EQ(fill.entry(4), QStringLiteral("(4) β [3]"));
    // The blank cleared by the refused entry no longer counts.
    EXPECT_TRUE(fill.entry(100).isEmpty());
    // Blanks 1, 2 and 4 count: 2 + 2.5 + 3 = 7.50. The point for blank 100 went when that blank
    // was cleared.
    EXPECT_EQ(fill.totalText(), QStringLiteral("7.50"));

    // The clock is pinned before saving because the test expects the fixed ExamYear 112 in the
    // saved rows, which must not vary with the day of the run.
    environment->workstation().setCurrentDateTime(QDateTime(QDate(2024, 2, 1), QTime(9, 30)));
    const QString passage = QStringLiteral("1. 人體最大的器官是___(1)_____。\n< 27 > V15 p3");
    EXPECT_EQ(fill.save(passage).message, QStringLiteral("資料已存檔更新!"));
    // The numbers keep the gap at 3: a key row carries the number of its blank in the passage, not
    // its position in the key.
    EXPECT_EQ(keyColumn(examid, "idseq"), (QVariantList{1, 2, 4}));
    EXPECT_EQ(keyColumn(examid, "ExamYear"), (QVariantList{112, 112, 112}));
    EXPECT_EQ(serverTexts("ExamFillItemProvider", "Select * from ExamFillItem where Examid = :Q1",
                          "FillQuestion", {{"Q1", examid}}),
              QStringList{passage});

    // A second save replaces the whole key and edits the one passage row.
    fill.store(2, QString(), QString());
    // Storing an empty answer with empty points has just cleared blank 2, so its row must be gone
    // after this save.
    EXPECT_EQ(fill.save(QStringLiteral("新文")).message, QStringLiteral("資料已存檔更新!"));
    EXPECT_EQ(keyColumn(examid, "idseq"), (QVariantList{1, 4}));
    EXPECT_EQ(serverTexts("ExamFillItemProvider", "Select * from ExamFillItem where Examid = :Q1",
                          "FillQuestion", {{"Q1", examid}}),
              QStringList{QStringLiteral("新文")});
    // Leaving hands the total to the shared score: blanks 1 and 4 give 2 + 3 = 5.
    fill.leave();
    EXPECT_DOUBLE_EQ(CM1->ScoreF, 5.0);

    // Zeroed so that the 5.0 checked at the end must come from opening the saved key, not from the
    // earlier leave().
    CM1->ScoreF = 0;
    FillItems reopened(context());
    const FillItems::Opened found = reopened.open(&failure);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.passage, QStringLiteral("新文"));
    EXPECT_EQ(reopened.entry(1), QStringLiteral("(1) 皮膚 [2]"));
    EXPECT_TRUE(reopened.entry(2).isEmpty());
    EXPECT_EQ(reopened.entry(4), QStringLiteral("(4) β [3]"));
    EXPECT_EQ(reopened.totalText(), QStringLiteral("5.00"));
    EXPECT_DOUBLE_EQ(CM1->ScoreF, 5.0);
}

// The passage check has to come before the key is rewritten. In the other order, a refused save
// would already have replaced the stored answer, leaving a new key beside an old passage. The
// seeded row gives the test something to lose, and 4001 characters is one more than the limit
// named in the message.
TEST_P(FillItemsTest, APassageLongerThanItsColumnIsRefusedBeforeTheKeyIsTouched)
{
    const int examid = addExam(2100001, {{"FillQuiz", 1}});
    insertRows(
        "DSPExamFill",
        {row({{"examid", examid}, {"idseq", 1}, {"FillAns", "舊"}, {"Score", 2.0}, {"ExamYear", 112}})});
    openExam(examid);
    FillItems fill(context());
    QString failure;
    fill.open(&failure);
    fill.store(1, QStringLiteral("新"), QStringLiteral("4"));
    const FillItems::Result refused = fill.save(QString(4001, QChar(u'文')));
    EXPECT_EQ(refused.step, FillItems::Refused);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("4000"))) << refused.message.toStdString();
    EXPECT_EQ(keyColumn(examid, "FillAns"), QVariantList{QStringLiteral("舊")});
}

XUMEXAM_ON_BOTH_BACKENDS(FillItemsTest);

} // namespace
