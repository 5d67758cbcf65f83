/*
 * Checks that the symbol text alternates between nine headings and their lines of symbols.
 */
#include "SpecialSymbols.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

TEST(SpecialSymbolsTest, EachHeadingStandsAboveItsSymbolsInOrder)
{
    const QStringList lines = SpecialSymbols::text().split('\n');
    QStringList headings;
    // Headings stand at the even indexes 0 to 16, symbols at the odd ones up to 17.
    for (int i = 0; i < lines.size(); i += 2)
        headings << lines.at(i);
    EXPECT_EQ(headings, QStringList({"分數", "箭頭", "單位", "上標", "下標", "數字標序", "拉丁符號",
                                     "數學運算", "商標  男女"}));
    ASSERT_EQ(lines.size(), 18);
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("¼ ½ ¾")));
    EXPECT_EQ(lines.at(17), QStringLiteral("® © ™ ♀♂"));
}

} // namespace
