/*
 * Checks that ExamPaper keeps answers and marks by item id while its callers address them by
 * position, so reordering Items loses nothing.
 */
#include "ExamPaper.h"

#include <gtest/gtest.h>

namespace {

PaperItem item(int id)
{
    PaperItem item;
    item.id = id;
    return item;
}

TEST(ExamPaperTest, AnswersAndMarksStayWithTheirItemWhateverOrderShowsThem)
{
    ExamPaper paper;
    paper.Items = {item(15), item(3), item(8)};
    EXPECT_TRUE(paper.setAnswerAt(0, "B"));
    EXPECT_TRUE(paper.setMarkAt(2, "●"));
    EXPECT_FALSE(paper.setAnswerAt(3, "C"));
    EXPECT_FALSE(paper.setMarkAt(-1, "▲"));
    EXPECT_EQ(paper.answersInOrder(), QStringList({"B", "", ""}));

    // Another version's order of the same items.
    paper.Items = {item(8), item(15), item(3)};
    // Item 15 took "B" at position 0 and now stands at 1; the mark of item 8 moved from 2 to 0.
    EXPECT_EQ(paper.answerAt(1), "B");
    EXPECT_EQ(paper.markAt(0), "●");
    EXPECT_EQ(paper.answersInOrder(), QStringList({"", "B", ""}));
    EXPECT_EQ(paper.marksInOrder(), QStringList({"●", "", ""}));
    EXPECT_EQ(paper.answerAt(3), QString());
}

} // namespace
