/*
 * Covers the plain functions behind the paper's navigation: the message at the last choice item,
 * the blank named by selected text, the essay question a move leads to, and the entries of the
 * answer and mark selectors. They depend on their arguments alone, so the tests are tables of
 * inputs and results with no server or session. Indexes are zero-based, and -1 stands for no blank
 * or no selector entry.
 */
#include "PaperNavigation.h"

#include <gtest/gtest.h>

using namespace PaperNavigation;

namespace {

TEST(PaperNavigationTest, TheLastItemMessageNamesThePartsStillToCome)
{
    // The wording depends on the button only when both a fill-in and an essay part follow: Next
    // says 填充及問答題, Last says 填充題及問答題. In the other cases both give the same text.
    const struct
    {
        PaperParts parts;
        const char *byNext;
        const char *byLast;
    } cases[] = {
        {{true, true, true},
         "已到選擇題最後一題，本試卷尚有填充及問答題!",
         "已到選擇題最後一題，本試卷尚有填充題及問答題!"},
        {{true, false, true},
         "已到選擇題最後一題，本試卷尚有問答題!",
         "已到選擇題最後一題，本試卷尚有問答題!"},
        {{true, true, false},
         "已到選擇題最後一題，本試卷尚有填充題!",
         "已到選擇題最後一題，本試卷尚有填充題!"},
        {{true, false, false}, "已到選擇題最後一題", "已到選擇題最後一題"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lastItemMessage(c.parts, LastItemBy::NextButton), QString::fromUtf8(c.byNext));
        EXPECT_EQ(lastItemMessage(c.parts, LastItemBy::LastButton), QString::fromUtf8(c.byLast));
    }
}

TEST(PaperNavigationTest, ASelectionInThePassageNamesABlankOfThePaper)
{
    // With 12 blanks the numbers 1 to 12 are accepted and become index number minus one, so "(12)"
    // gives 11 and "(13)" gives -1. Parentheses, underscores and blanks around the number are
    // ignored, but letters, a second number or text after the parenthesis make the selection
    // invalid.
    const struct
    {
        const char *selection;
        int blank;
    } cases[] = {
        {"(3)", 2},   {"3", 2},    {"__3__", 2}, {"( 9)", 8}, {" (12) ", 11}, {"(1)", 0},
        {"(13)", -1}, {"(0)", -1}, {"", -1},     {"(a)", -1}, {"3 4", -1},    {"(3) 是", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(blankFromSelection(QString::fromUtf8(c.selection), 12), c.blank) << c.selection;
    // In a paper without blanks even number 1 is out of range.
    EXPECT_EQ(blankFromSelection(QStringLiteral("(1)"), 0), -1);
}

TEST(PaperNavigationTest, EssayMovesStopAtTheEnds)
{
    // Moves stop at the ends and do not wrap: Next from 2 of 3 stays at 2. Without questions the
    // result is 0, not -1, so a caller must check the count before using it as an index.
    const struct
    {
        EssayMove move;
        int current;
        int questions;
        int shown;
    } cases[] = {
        {EssayMove::Prior, 0, 3, 0}, {EssayMove::Prior, 2, 3, 1}, {EssayMove::Next, 1, 3, 2},
        {EssayMove::Next, 2, 3, 2},  {EssayMove::First, 2, 3, 0}, {EssayMove::Last, 0, 3, 2},
        {EssayMove::Next, 0, 0, 0},  {EssayMove::Last, 0, 0, 0},  {EssayMove::Next, 0, 1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(essayIndex(c.move, c.current, c.questions), c.shown)
            << int(c.move) << " from " << c.current << " of " << c.questions;
}

TEST(PaperNavigationTest, SelectorsShowTheAnswerAndTheMark)
{
    // Letters and indexes convert both ways, with an empty answer paired with -1.
    EXPECT_EQ(answerIndex("C"), 2);
    EXPECT_EQ(answerIndex(""), -1);
    EXPECT_EQ(answerOfIndex(3), "D");
    EXPECT_EQ(answerOfIndex(-1), "");
    EXPECT_EQ(markIndex(QStringLiteral("●"), false), 1);
    EXPECT_EQ(markIndex(QStringLiteral("■"), true), 2);
    // No mark shows "不註記" after the neighbour buttons, nothing after other moves.
    EXPECT_EQ(markIndex("", true), NoMarkEntry);
    EXPECT_EQ(markIndex("", false), -1);
}

} // namespace
