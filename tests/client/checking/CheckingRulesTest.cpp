/*
 * Pins the small rules behind checking, reviewing and reporting by passing literal values to
 * static functions and comparing the exact text, number or flag. No fixture is involved, so the
 * cases share no state and can run in any order. The values sit on the edges of the rules: blanks,
 * limits, lost leading zeros and code page bytes.
 */
#include "CheckMarks.h"
#include "PaperKeys.h"
#include "ReviewWindow.h"
#include "ScoreReport.h"
#include "StudentId.h"
#include "text/CodePage.h"

#include <gtest/gtest.h>

using namespace xumexam;

namespace {

TEST(CheckMarksTest, KeyLinesAndHowBlanksAreMarked)
{
    // The number is padded to two characters, so one-digit and two-digit labels have the same
    // width.
    EXPECT_EQ(CheckMarks::keyLine(9, "肝"), QStringLiteral("( 9)肝"));
    EXPECT_EQ(CheckMarks::keyLine(10, "肝"), QStringLiteral("(10)肝"));
    struct Case
    {
        const char *student;
        const char *key;
        bool right;
    } cases[] = {
        {"( 1)heart  ", "( 1)Heart", true}, // case and trailing blanks
        {"( 1) Heart", "( 1)Heart", false}, // an extra space after the label
        {"( 2)ａ", "( 2)Ａ", false},        // full-width letters compared as they are
        {"( 3)X", "( 3)肝", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.student);
        EXPECT_EQ(CheckMarks::fillRight(QString::fromUtf8(c.student), QString::fromUtf8(c.key)), c.right);
    }
    // Choice answers ignore case and trailing blanks, but an empty key does not make an answer
    // right.
    EXPECT_TRUE(CheckMarks::choiceRight("a ", "A"));
    EXPECT_FALSE(CheckMarks::choiceRight("A", ""));
}

TEST(ReviewWindowTest, OpenFromTheStartUntilTenMinutesAfterTheEnd)
{
    const QDateTime start(QDate(2024, 2, 1), QTime(8, 0));
    EXPECT_EQ(ReviewWindow::verdict(start, 60, start.addSecs(-1)), ReviewWindow::NotYet);
    EXPECT_EQ(ReviewWindow::verdict(start, 60, start), ReviewWindow::Open);
    // The start belongs to the window and the end does not: 60 minutes plus 10 is still open at
    // 69:59 and closed at 70:00.
    EXPECT_EQ(ReviewWindow::verdict(start, 60, start.addSecs(69 * 60 + 59)), ReviewWindow::Open);
    EXPECT_EQ(ReviewWindow::verdict(start, 60, start.addSecs(70 * 60)), ReviewWindow::Closed);
}

TEST(PaperKeysTest, FiveKeysALineAndVersionsFromOneToThirty)
{
    QStringList keys;
    for (int k = 0; k < 10; ++k)
        keys << "A";
    const QStringList lines = PaperKeys::lines(keys);
    // Ten keys fill two lines of five and leave an empty third line; a single key gives one line.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("1. A  2. A  3. A  4. A  5. A  "));
    EXPECT_TRUE(lines.at(2).isEmpty());
    EXPECT_EQ(PaperKeys::lines({"B"}), QStringList({"1. B  "}));
    EXPECT_EQ(PaperKeys::version("1"), 1);
    EXPECT_EQ(PaperKeys::version(" 30 "), 30);
    // Zero means refused, which is possible because it lies outside 1 to 30.
    for (const char *refused : {"0", "31", "**", ""})
        EXPECT_EQ(PaperKeys::version(refused), 0) << refused;
}

TEST(StudentIdTest, IdsMatchAcrossNumberAndTextColumnsByTheirDigits)
{
    // The number has lost its leading zero, so the text form is looked up among the known ids.
    const StudentId found = StudentId::fromNumber(912345, "陳", {"4100001", "0912345"});
    EXPECT_EQ(found.text, QStringLiteral("0912345"));
    EXPECT_EQ(found.number(), 912345);
    EXPECT_TRUE(found.matches(912345));
    EXPECT_TRUE(found.matches("0912345   "));
    EXPECT_FALSE(found.matches("912346"));
    // With no known id to match, the number itself becomes the text.
    EXPECT_EQ(StudentId::fromNumber(4100002, "李", {"4100001"}).text, QStringLiteral("4100002"));
}

TEST(ScoreReportTest, StatisticsTableAndRedRows)
{
    const ScoreReport::Report one = ScoreReport::build({{"4100001", "王小明", 40, 12.5, 20, 72.5, 41, 20}});
    EXPECT_EQ(one.lines.at(0),
              QStringLiteral("考生人數: 1, 最低分: 72.50, 最高分: 72.50, 平均值: 72.50, 標準差: 0"));
    EXPECT_EQ(one.lines.at(1), QStringLiteral("平均繳卷時間: 41.00 分, 選擇題完成平均時間: 20.00 分"));
    EXPECT_EQ(one.lines.at(3), QStringLiteral("4100001, 王小明, 40.00, 12.50, 20.00, 72.50"));

    const ScoreReport::Report two = ScoreReport::build(
        {{"4100001", "王小明", 50, 0, 0, 50, 40, 20}, {"4100002", "李美華", 70, 0, 0, 70, 41, 21}});
    // The deviation divides by n - 1: the square root of (100 + 100) / 1 is 14.14.
    EXPECT_EQ(two.lines.at(0),
              QStringLiteral("考生人數: 2, 最低分: 50.00, 最高分: 70.00, 平均值: 60.00, 標準差: 14.14"));
    EXPECT_EQ(two.lines.at(1), QStringLiteral("平均繳卷時間: 40.50 分, 選擇題完成平均時間: 20.50 分"));
    ASSERT_EQ(two.table.size(), 3);
    // Row 0 is the heading, and column 5 holds the total.
    EXPECT_TRUE(ScoreReport::belowPass(two.table.at(1).at(5)));
    EXPECT_FALSE(ScoreReport::belowPass(two.table.at(2).at(5)));
    EXPECT_FALSE(ScoreReport::belowPass("60.00"));
    EXPECT_FALSE(ScoreReport::belowPass("abc"));
}

TEST(ScoreReportTest, CsvIsInTheCodePageWithCrLfAndNoByteOrderMark)
{
    const QByteArray bytes = ScoreReport::csv({"學號, 姓名", "1, 王"}, CodePage("CP950"));
    EXPECT_EQ(bytes, CodePage("CP950").fromUnicode(QStringLiteral("學號, 姓名\r\n1, 王\r\n")));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Raw bytes are checked too, because the expected text above went through the same CodePage
    // class.
    EXPECT_EQ(bytes.left(2), QByteArray("\xBE\xC7")); // 學 in Big5
}

} // namespace
