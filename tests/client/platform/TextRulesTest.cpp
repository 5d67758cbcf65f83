/*
 * Pins three small text and number rules with tables of cases: trimming by character code,
 * two-decimal display with halves away from zero, and whole-number rounding with halves to even.
 * The two rounding rules differ on purpose in these tables and cannot replace each other.
 */
#include "text/NumberText.h"
#include "text/Trim.h"

#include <gtest/gtest.h>

using namespace xumexam;

namespace {

TEST(TextRulesTest, TrimDropsCodesZeroToThirtyTwoAtBothEndsOnly)
{
    // The ideographic space, no-break space and delete character lie above code 32 and must stay.
    // QString::trimmed() would remove the two spaces, so it is no substitute for Trim().
    const struct
    {
        QString text;
        QString trimmed;
    } cases[] = {
        {QStringLiteral(" exam2 "), QStringLiteral("exam2")},
        {QStringLiteral("\t\r\n\x01\x1F s1001 \x00\x20").append(QChar(0)), QStringLiteral("s1001")},
        {QStringLiteral("  a \t b  "), QStringLiteral("a \t b")},
        {QStringLiteral("\u3000全形\u3000"), QStringLiteral("\u3000全形\u3000")},
        {QStringLiteral("\u00A0x\u007F"), QStringLiteral("\u00A0x\u007F")},
        {QStringLiteral(" \t\r\n"), QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Trim(c.text).toStdString(), c.trimmed.toStdString());
}

TEST(TextRulesTest, TwoDecimalsRoundsTheShownDigitsHalfAwayFromZero)
{
    // Rounding follows the decimal digits a reader sees, not the binary value: 1.005 is stored
    // slightly below that, yet has to give 1.01. A negative value that rounds to zero loses its
    // sign, and very large or small values show no exponent.
    const struct
    {
        double value;
        const char *shown;
    } cases[] = {
        {0, "0.00"},
        {3, "3.00"},
        {2.5, "2.50"},
        {0.125, "0.13"},
        {2.675, "2.68"},
        {1.005, "1.01"},
        {-0.125, "-0.13"},
        {-0.001, "0.00"},
        {0.004, "0.00"},
        {0.005, "0.01"},
        {0.00001, "0.00"},
        {99.995, "100.00"},
        {12345.678, "12345.68"},
        {1e15, "1000000000000000.00"},
        {100.0 / 3, "33.33"},
        {200.0 / 3, "66.67"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberText::twoDecimals(c.value).toStdString(), c.shown) << c.value;
}

TEST(TextRulesTest, RoundHalfEvenTakesHalvesToTheEvenNeighbour)
{
    // Only exact halves go to the even side: 2.5 gives 2 and 3.5 gives 4, but 2.5001 gives 3.
    const struct
    {
        double value;
        qint64 rounded;
    } cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4}, {-0.5, 0},   {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7.0, 7}, {12.75, 13},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberText::roundHalfEven(c.value), c.rounded) << c.value;
}

} // namespace
