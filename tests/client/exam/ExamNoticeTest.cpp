/*
 * Checks the sentences that tell a candidate what an exam consists of. A table runs through all
 * eight combinations of choice, fill-in and essay parts with the same counts and points. Further
 * tests cover the rounding of the choice points and the numbered line that joins the paper, mail
 * and checking notices.
 */
#include "ExamNotice.h"

#include <gtest/gtest.h>

namespace {

TEST(ExamNoticeTest, TheNoticeNamesTheParts)
{
    const struct
    {
        // The flags stand for choice, fill-in and essay, in that order. With none set the notice
        // is empty.
        PaperParts parts;
        const char *notice;
    } cases[] = {
        {{true, true, true},
         "本項考試除選擇題 40 題外(配分: 80)，尚有填充(配分: 10)與問答試題(配分: 20)各 1 份"},
        {{true, true, false}, "本項考試除選擇題 40 題外(配分: 80)，尚有填充試題 1 份(配分: 10)"},
        {{true, false, true}, "本項考試除選擇題 40 題外(配分: 80)，尚有問答試題 1 份(配分: 20)"},
        {{true, false, false}, "本項考試僅有選擇題 40 題 (配分: 80)"},
        {{false, true, true}, "本項考試有填充(配分: 10)與問答試題(配分: 20)各 1 份"},
        {{false, true, false}, "本項考試僅有填充試題 1 份(配分: 10)"},
        {{false, false, true}, "本項考試僅有問答試題 1 份(配分: 20)"},
        {{false, false, false}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExamNotice::notice(c.parts, 40, 80.0, 10, 20), QString::fromUtf8(c.notice)) << c.notice;
}

TEST(ExamNoticeTest, TheChoicePointsAreRoundedHalvesToEven)
{
    const PaperParts choiceOnly{true, false, false};
    // 12.5 and 13.5 both lie halfway and go to the even neighbour, 12 and 14. 12.6 is no tie and
    // goes to the nearest, 13.
    EXPECT_EQ(ExamNotice::notice(choiceOnly, 5, 12.5, 0, 0),
              QStringLiteral("本項考試僅有選擇題 5 題 (配分: 12)"));
    EXPECT_EQ(ExamNotice::notice(choiceOnly, 5, 13.5, 0, 0),
              QStringLiteral("本項考試僅有選擇題 5 題 (配分: 14)"));
    EXPECT_EQ(ExamNotice::notice(choiceOnly, 5, 12.6, 0, 0),
              QStringLiteral("本項考試僅有選擇題 5 題 (配分: 13)"));
}

TEST(ExamNoticeTest, TheInformationLineNumbersTheNoticeTheMailAndTheChecking)
{
    EXPECT_EQ(ExamNotice::mailNotice(1), QStringLiteral("老師授權Email試卷核對"));
    EXPECT_EQ(ExamNotice::mailNotice(0), QStringLiteral("老師未授權Email試卷核對"));
    EXPECT_EQ(ExamNotice::checkingNotice(1), QStringLiteral("試後提供試題核對"));
    EXPECT_EQ(ExamNotice::checkingNotice(0), QStringLiteral("考試後不提供試題核對"));
    // The three texts are numbered in the order they are passed, whatever they say.
    EXPECT_EQ(
        ExamNotice::informationLine("N", ExamNotice::mailNotice(0), ExamNotice::checkingNotice(1)),
        QStringLiteral("本項考試重要訊息: (1). N   (2). 老師未授權Email試卷核對   (3). 試後提供試題核對"));
}

} // namespace
