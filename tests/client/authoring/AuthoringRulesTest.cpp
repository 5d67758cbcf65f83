/*
 * Checks authoring rules that need neither a server nor a form: the exam setting lists and their
 * stored values, the fit of a date to year and semester, the paper and score texts, the totals of
 * the parts and the random sort keys. The tests hand plain values to the classes and compare what
 * comes back, often from a table of cases. Generated texts are compared in full, so a changed
 * space, tab or line order fails here.
 */
#include "CustomExamYear.h"
#include "ExamSettingLists.h"
#include "PaperTotals.h"
#include "PaperViewText.h"
#include "ScoreListing.h"
#include "SortKeys.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

namespace {

TEST(ExamSettingListsTest, ListsHoldTheirEntriesInOrder)
{
    const QStringList &types = ExamSettingLists::examTypes();
    // The 56 entries are 2 term exams and three runs of 18. Block1 to Block18 take indexes 2 to
    // 19, the 平時考 run starts at 20, and the 練習 run fills 38 to 55.
    ASSERT_EQ(types.size(), 56);
    EXPECT_EQ(types.mid(0, 3), QStringList({"期中考", "期末考", "Block1"}));
    EXPECT_EQ(types.at(19), QStringLiteral("Block18"));
    EXPECT_EQ(types.at(20), QStringLiteral("平時考1"));
    EXPECT_EQ(types.at(38), QStringLiteral("練習1"));
    EXPECT_EQ(types.last(), QStringLiteral("練習18"));

    const QStringList &entries = ExamSettingLists::timeSlots();
    // Half-hour steps from 8:00 to 21:00 make 13 * 2 + 1 = 27 entries. Hours below ten have no
    // leading zero.
    ASSERT_EQ(entries.size(), 27);
    EXPECT_EQ(entries.mid(0, 3), QStringList({"8:00", "8:30", "9:00"}));
    EXPECT_EQ(entries.last(), QStringLiteral("21:00"));

    EXPECT_EQ(ExamSettingLists::durations(false).size(), 10);
    EXPECT_EQ(ExamSettingLists::durations(false).last(), QStringLiteral("120 分"));
    EXPECT_EQ(ExamSettingLists::durations(true).size(), 16);
    EXPECT_EQ(ExamSettingLists::durations(true).last(), QStringLiteral("180 分"));
}

TEST(ExamSettingListsTest, ChoicesBecomeStoredValuesAndBack)
{
    const QDate day(2024, 5, 2);
    // Slot n stands for 8:00 plus n half hours, so 26 gives 21:00. Both -1, which a combo box
    // reports when nothing is selected, and 27, one past the end, give an invalid date-time.
    EXPECT_EQ(ExamSettingLists::slotDateTime(day, 0), QDateTime(day, QTime(8, 0)));
    EXPECT_EQ(ExamSettingLists::slotDateTime(day, 26), QDateTime(day, QTime(21, 0)));
    EXPECT_FALSE(ExamSettingLists::slotDateTime(day, -1).isValid());
    EXPECT_FALSE(ExamSettingLists::slotDateTime(day, 27).isValid());

    // A stored time falls back to the slot it lies in: 13:30 is 330 minutes after 8:00 and gives
    // 11, and 8:29 still gives 0. Times outside the list, such as 7:30 and 22:00, give -1.
    const struct
    {
        QTime stored;
        int slot;
    } entries[] = {{QTime(13, 30), 11}, {QTime(8, 0), 0},   {QTime(8, 29), 0},
                   {QTime(21, 0), 26},  {QTime(7, 30), -1}, {QTime(22, 0), -1}};
    for (const auto &c : entries)
        EXPECT_EQ(ExamSettingLists::slotIndexOf(QDateTime(day, c.stored)), c.slot)
            << c.stored.toString().toStdString();

    // No flag is passed here, because the longer list continues the shorter one: index 9 is its
    // last shared entry, and 15 exists only in the longer list.
    EXPECT_EQ(ExamSettingLists::durationMinutes(9), 120);
    EXPECT_EQ(ExamSettingLists::durationMinutes(15), 180);
    // 180 minutes is found at 15 in the longer list and gives -1 in the shorter one. A duration in
    // neither, such as 20, also gives -1.
    const struct
    {
        int examtime;
        bool custom;
        int index;
    } durations[] = {{75, false, 4},   {30, false, 0},  {120, false, 9},
                     {180, false, -1}, {180, true, 15}, {20, true, -1}};
    for (const auto &c : durations)
        EXPECT_EQ(ExamSettingLists::durationIndexOf(c.examtime, c.custom), c.index) << c.examtime;
}

TEST(CustomExamYearTest, TheDateMustLieInTheChosenYearAndSemester)
{
    // An empty message means the date fits. The cases sit close to the borders: 31 July 2025 still
    // belongs to year 113, semester 2, while 1 August opens year 114, semester 1. A wrong year and
    // a wrong semester have different messages.
    const struct
    {
        QDate date;
        int year, semester;
        const char *message;
    } cases[] = {
        {QDate(2025, 1, 20), 113, 1, ""},
        {QDate(2025, 2, 3), 113, 2, ""},
        {QDate(2025, 8, 1), 114, 1, ""},
        {QDate(2025, 1, 20), 114, 1, "日期設定不符試卷學年資料"},
        {QDate(2025, 2, 3), 113, 1, "日期設定不符試卷學期資料"},
        {QDate(2025, 7, 31), 113, 1, "日期設定不符試卷學期資料"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CustomExamYear::mismatch(c.date, c.year, c.semester), QString::fromUtf8(c.message))
            << c.date.toString(Qt::ISODate).toStdString();
}

TEST(PaperViewTextTest, ChoiceItemsComeUnderTheHeaderThenFillInAndEssays)
{
    PaperViewText::Paper paper;
    paper.coursename = QStringLiteral("解剖學");
    paper.correctTR = 0.5;
    // The first item carries stray spaces that must vanish, and a rate of 0.125 that must print as
    // 0.13. Its last value, 0, means no picture; the 7 of the second item adds the picture number
    // and the notice line.
    paper.items = {{12, " 心臟位於? ", "胸腔 ", "腹腔", "骨盆", "顱腔", "A", 2.5, 0.125, 0},
                   {13, "看圖作答", "左", "右", "上", "下", "B", 3, 0, 7}};
    paper.hasFillText = true;
    paper.fillText = QStringLiteral("肱骨屬於(1)骨");
    paper.fillKeys = {{1, QStringLiteral("長")}};
    paper.essays = {{1, QStringLiteral("說明血液循環")}, {2, QStringLiteral("說明呼吸")}};
    const QString stars(60, QLatin1Char('*'));
    // One entry per line, with empty strings for blank lines. Trailing spaces in headings such as
    // "填充題答案: " are part of the expected text.
    const QStringList expected = {stars,
                                  "選擇題共有: 2 題",
                                  "試卷科目:  解剖學",
                                  "試卷之總體答對率: 0.50",
                                  stars,
                                  "題號: 12",
                                  "題目 心臟位於?",
                                  "A.胸腔",
                                  "B.腹腔",
                                  "C.骨盆",
                                  "D.顱腔",
                                  "答案A",
                                  "配分:2.5",
                                  "答對率: 0.13",
                                  "",
                                  "題號: 13",
                                  "題目 看圖作答",
                                  "A.左",
                                  "B.右",
                                  "C.上",
                                  "D.下",
                                  "答案B",
                                  "配分:3",
                                  "答對率: 0.00",
                                  "圖片編號: 7",
                                  "★★★★★本題有未顯示圖片★★★★★",
                                  "",
                                  "",
                                  "填充題題目:",
                                  "肱骨屬於(1)骨",
                                  "填充題答案: ",
                                  "1. 長",
                                  "",
                                  "",
                                  "問答題題目: ",
                                  "1. 說明血液循環",
                                  "2. 說明呼吸"};
    EXPECT_EQ(PaperViewText::build(paper).split('\n'), expected);

    // Without choice items the starred header is left out as well, and the text starts with the
    // blank lines that precede the essay heading.
    PaperViewText::Paper essaysOnly;
    essaysOnly.essays = {{1, QStringLiteral("說明血液循環")}};
    EXPECT_EQ(PaperViewText::build(essaysOnly).split('\n'),
              QStringList({"", "", "問答題題目: ", "1. 說明血液循環"}));
}

TEST(ScoreListingTest, OneTabbedLineEachUnderTheHeader)
{
    // Padding is trimmed, and the two empty cells at the end leave no tabs behind: the line stops
    // at 20, with no line break after it.
    EXPECT_EQ(ScoreListing::text({{"4100001   ", "王小明 ", "60", "20", "", ""}}),
              QStringLiteral("學號\t\t姓名\t選擇分數\t填充分數\t問答分數\t總分\n4100001\t王小明\t60\t20"));
}

TEST(PaperTotalsTest, APartNotLookedAtStopsAndDisabledPartsCountNothing)
{
    EXPECT_EQ(PaperTotals({0, true}, {5, true}, {5, true}).unchecked(),
              QStringLiteral("請先檢視選擇題配分是否正確!"));
    // Each pair holds the points and whether the part is in use. A part in use with 0 points
    // counts as not looked at, and the first one in paper order is named: here fill-in and essays
    // are both 0, but only fill-in is reported.
    EXPECT_EQ(PaperTotals({5, true}, {0, true}, {0, true}).unchecked(),
              QStringLiteral("請先檢視填充題配分是否正確!"));
    EXPECT_EQ(PaperTotals({5, true}, {5, true}, {0, true}).unchecked(),
              QStringLiteral("請先檢視問答題配分是否正確!"));
    // The fill-in part has 0 points but is not in use, so it raises no objection.
    const PaperTotals totals({60, true}, {0, false}, {12.5, true});
    EXPECT_TRUE(totals.unchecked().isEmpty());
    // The 30 points of the disabled part are ignored: 60 + 12.5 = 72.50, and its own line shows
    // 0.00.
    EXPECT_EQ(PaperTotals({60, true}, {30, false}, {12.5, true}).lines(),
              QStringList({"總分: 72.50", "選擇題: 60.00", "填充題: 0.00", "問答題: 12.50"}));
}

TEST(SortKeysTest, KeysStayInTheirRanges)
{
    // A fixed seed makes each run draw the same numbers, so a failure can be repeated.
    QRandomGenerator random(7);
    // The tick values cover zero, a small count and 4000000000, which no longer fits a signed
    // 32-bit integer.
    for (quint32 ticks : {0u, 1000u, 4000000000u}) {
        for (int round = 0; round < 200; ++round) {
            const SortKeys drawn = SortKeys::draw(ticks, random);
            for (int i = 0; i < 4; ++i) {
                EXPECT_GE(drawn.keys[i], 1);
                EXPECT_LE(drawn.keys[i], 9);
            }
            // The last five keys must lie between a thousandth of the ticks and the ticks
            // themselves: 1 to 1000 for 1000 ticks, and exactly 0 for 0. The cast keeps the
            // comparison unsigned, which matters for quotients above 2147483647.
            for (int i = 4; i < 9; ++i) {
                const quint32 quotient = quint32(drawn.keys[i]);
                EXPECT_LE(quotient, ticks);
                EXPECT_GE(quotient, ticks / 1000);
            }
        }
    }
}

} // namespace
