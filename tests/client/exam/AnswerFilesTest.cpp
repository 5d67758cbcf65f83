/*
 * Checks the texts made from a candidate's answers: the labelled line of a fill-in blank, the
 * overview of the essay answers, and the names and contents of the answer files. Nothing is
 * written to disk; the functions return strings or lines, which are compared with the full
 * expected text, down to spaces and line ends. The file tests share a TCM1 filled with one
 * candidate and exam, and a fixed time, so the expected text can be spelled out.
 */
#include "AnswerFiles.h"
#include "ClientModuleUnit1.h"
#include "EssayOverview.h"
#include "FillAnswerLine.h"
#include "TestClientEnvironment.h"
#include "text/TextLines.h"

#include <gtest/gtest.h>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(FillAnswerLineTest, LabelsAndTheAnswerBehindThem)
{
    const struct
    {
        // Numbers are padded to two places, so 9 gets a space and 10 does not; 100 simply makes
        // the label wider.
        int blank;
        const char *label;
    } labels[] = {{1, "( 1)"}, {9, "( 9)"}, {10, "(10)"}, {99, "(99)"}, {100, "(100)"}};
    for (const auto &c : labels) {
        EXPECT_EQ(FillAnswerLine::label(c.blank), QString::fromLatin1(c.label));
        // Composing and reading back must give the same answer. The brackets inside a(b) show that
        // only the label is taken off, not everything up to some later bracket.
        EXPECT_EQ(FillAnswerLine::answer(FillAnswerLine::compose(c.blank, "a(b)"), c.blank),
                  QStringLiteral("a(b)"))
            << c.blank;
    }
    EXPECT_EQ(FillAnswerLine::answer(QString(), 3), QString());
    // Text without a label is taken as the answer itself, with the blanks around it removed.
    EXPECT_EQ(FillAnswerLine::answer(QStringLiteral(" x "), 3), QStringLiteral("x"));
    EXPECT_EQ(FillAnswerLine::compose(12, "肝臟"), QStringLiteral("(12)肝臟"));
}

TEST(EssayOverviewTest, EveryQuestionWithItsPointsAndAnswer)
{
    const QString overview = EssayOverview::build({"10", "15"}, {"第一題的答案", "line one\nline two"});
    EXPECT_EQ(overview, QStringLiteral("(1)  (配分: 10 分)\r\nAns:\r\n第一題的答案\r\n\r\n\r\n"
                                       "(2)  (配分: 15 分)\r\nAns:\r\nline one\r\nline two\r\n\r\n"));
    EXPECT_EQ(EssayOverview::lineToShow(overview, QStringLiteral("line one\n line two ")), 8);
    EXPECT_EQ(EssayOverview::lineToShow(overview, QStringLiteral("something else")), -1);
    // The last line here is blank, which gives nothing to look for, although line two is in the
    // overview.
    EXPECT_EQ(EssayOverview::lineToShow(overview, QStringLiteral("line two\n  ")), -1);
}

class AnswerFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CM1 = &module;
        module.ExamYear = 112;
        module.ExamSemester = 2;
        module.UserID = QStringLiteral("4100001");
        module.UserName = QStringLiteral("王小明");
        module.Examid = 7;
        module.TestVersion = QStringLiteral("23");
    }
    // The module is a member and dies with the fixture, so the global pointer must not outlive it.
    void TearDown() override { CM1 = nullptr; }

    static QString joined(const QStringList &lines) { return TextLines::join(lines, LineEnding::CrLf); }

    // Declared before the module, so it is built first and destroyed last.
    TestClientEnvironment environment;
    TCM1 module;
    // Month, day, hour, minute and second have one digit each, so the timestamp shows its padding.
    const QDateTime at{QDate(2024, 2, 1), QTime(9, 5, 9)};
};

TEST_F(AnswerFilesTest, NamesCarryTheIdAndTheServersTimeWithoutLeadingZeros)
{
    EXPECT_EQ(AnswerFiles::choiceName("4100001"), QStringLiteral("4100001Choice.txt"));
    EXPECT_EQ(AnswerFiles::choiceEndName("4100001"), QStringLiteral("4100001Choice_End.txt"));
    EXPECT_EQ(AnswerFiles::fillName("4100001"), QStringLiteral("4100001Fill.txt"));
    EXPECT_EQ(AnswerFiles::quizName("4100001"), QStringLiteral("4100001Quiz.txt"));
    // Hour, minute and second are joined without padding: 14, 5 and 9 give 1459.
    EXPECT_EQ(AnswerFiles::timedFillName("4100001", QTime(14, 5, 9)), QStringLiteral("4100001Fill_1459.txt"));
    EXPECT_EQ(AnswerFiles::timedQuizName("4100001", QTime(9, 0, 0)), QStringLiteral("4100001Quiz_900.txt"));
}

TEST_F(AnswerFilesTest, EachFileHasTheLinesTheExamOfficeReads)
{
    const QString now = AnswerFiles::timestamp(at);
    // The same on every machine, whatever its locale.
    EXPECT_EQ(now, QStringLiteral("2024/02/01 09:05:09"));
    QStringList answers;
    // The letter is picked by k % 4, so item 1 has B, item 4 has A and item 11 has D. Item 3 stays
    // unanswered and must keep its number with empty brackets.
    for (int k = 1; k <= 12; ++k)
        answers << (k == 3 ? QString() : QStringLiteral("ABCD").mid(k % 4, 1));
    QString firstTen;
    for (int k = 1; k <= 10; ++k)
        firstTen += QStringLiteral("%1. ( %2 ) |  ").arg(k).arg(answers[k - 1]);
    const QString overview = QStringLiteral("(1)  (配分: 10 分)\nAns:\n答案\n\n");
    // Items are broken after the tenth: twelve run over the break, while ten end right on it and
    // leave an empty row behind. The headings differ between the kinds in spaces and colons, so
    // each expected text is written out in full.
    const struct
    {
        const char *kind;
        QStringList lines;
        QString expected;
    } cases[] = {
        {"choice", AnswerFiles::choiceLines(module, "解剖學", "期中考", answers, at),
         "學年度: 112-2  科目: 解剖學  考試類別: 期中考\r\n"
         "學號: 4100001  姓名: 王小明 填答時間: " +
             now + "  試卷編號: 7\r\n試卷版本: 23\r\n" + firstTen + "\r\n\r\n11. ( D ) |  12. ( A ) |  \r\n"},
        {"choice of ten", AnswerFiles::choiceLines(module, "解剖學", "期中考", answers.mid(0, 10), at),
         "學年度: 112-2  科目: 解剖學  考試類別: 期中考\r\n"
         "學號: 4100001  姓名: 王小明 填答時間: " +
             now + "  試卷編號: 7\r\n試卷版本: 23\r\n" + firstTen + "\r\n\r\n\r\n"},
        {"fill", AnswerFiles::fillLines(module, {"( 1)肝", "( 2)"}, at),
         "試卷編號: 7試卷版本: 23  考生姓名: 王小明 填答時間: " + now +
             "\r\n考生填充答案: \r\n( 1)肝 ( 2) \r\n\r\n"},
        {"timed fill", AnswerFiles::timedFillLines(module, {"( 1)肝", "( 2)"}, at),
         "試卷編號: 7 試卷版本: 23  考生姓名: 王小明  填答時間: " + now +
             "\r\n\r\n考生填充答案:\r\n\r\n( 1)肝 ( 2) \r\n"},
        {"quiz", AnswerFiles::quizLines(module, overview, at),
         "試卷編號: 7 試卷版本: 23考生姓名: 王小明 填答時間: " + now +
             "\r\n問答題考生答案\r\n(1)  (配分: 10 分)\r\nAns:\r\n答案\r\n\r\n"},
        {"timed quiz", AnswerFiles::timedQuizLines(module, overview, at),
         "試卷編號: 7  試卷版本: 23 考生姓名: 王小明 填答時間: " + now +
             "\r\n問答題考生答案:\r\n\r\n(1)  (配分: 10 分)\r\nAns:\r\n答案\r\n\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(joined(c.lines), c.expected) << c.kind;
}

} // namespace
