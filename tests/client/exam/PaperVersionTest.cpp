/*
 * Pins down how a tick count becomes a version number from 1 to 30, and the SQL order clause that
 * belongs to a version.
 */
#include "PaperVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(PaperVersionTest, TheTickCountDrawsOneOfThirtyVersions)
{
    // The version is ticks modulo 30, plus one: 123457 leaves 7 and gives 8. The largest 32-bit
    // count leaves 15 and gives 16, so the arithmetic must stay unsigned.
    const struct
    {
        quint32 ticks;
        int version;
    } cases[] = {{0, 1}, {1, 2}, {29, 30}, {30, 1}, {123457, 8}, {4294967295u, 16}};
    for (const auto &c : cases)
        EXPECT_EQ(PaperVersion::draw(c.ticks), c.version) << c.ticks;
}

TEST(PaperVersionTest, EachVersionHasItsClauseAndNothingElseHasOne)
{
    // Version 1 starts with OrderbyB; OrderbyA ascending alone comes last, as version 30. Numbers
    // outside 1 to 30 give an empty clause.
    const struct
    {
        int version;
        const char *clause;
    } cases[] = {
        {1, "order by OrderbyB"},
        {8, "order by OrderbyI"},
        {9, "order by OrderbyA Desc"},
        {17, "order by OrderbyI Desc"},
        {18, "order by OrderbyA Asc, OrderbyB Asc"},
        {25, "order by OrderbyD Asc, OrderbyA Desc"},
        {29, "order by OrderbyC Asc, OrderbyB Asc"},
        {30, "order by OrderbyA"},
        {0, ""},
        {31, ""},
        {-1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PaperVersion::orderClause(c.version), QString::fromLatin1(c.clause)) << c.version;
}

} // namespace
