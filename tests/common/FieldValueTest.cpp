/*
 * Checks how a double becomes the value of an integer field: rounded to a qint64 when one exists,
 * otherwise refused with the output cleared.
 */
#include "FieldValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace xumexam;

namespace {

const FieldDef kExamId{QStringLiteral("examid"), FieldType::Integer, 0};

// Clients send whole numbers as doubles too; one with no qint64 to round to is refused, never cast.
TEST(FieldValueTest, RoundsDoublesForIntegerFieldsAndRefusesThoseOutOfRange)
{
    // A half goes to the even neighbour, so 2.5 gives 2. The value -2^63 is exactly the smallest
    // qint64 and still fits.
    const struct
    {
        double value;
        qint64 whole;
    } accepted[] = {
        {7.0, 7},
        {2.5, 2},
        {-3.6, -4},
        {-0x1p63, std::numeric_limits<qint64>::min()},
        {0x1p62, qint64(1) << 62},
    };
    for (const auto &c : accepted) {
        SCOPED_TRACE(c.value);
        QVariant fieldValue;
        ASSERT_TRUE(toFieldValue(kExamId, c.value, &fieldValue));
        EXPECT_EQ(fieldValue.metaType().id(), QMetaType::LongLong);
        EXPECT_EQ(fieldValue.toLongLong(), c.whole);
    }
    // 2^63 is one more than the largest qint64, so the upper limit is exclusive.
    for (const double value : {0x1p63, 1e30, -0x1p64, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(value);
        // Starts out valid, so the last check proves that a refusal resets it.
        QVariant fieldValue = 1;
        EXPECT_FALSE(toFieldValue(kExamId, value, &fieldValue));
        EXPECT_FALSE(fieldValue.isValid());
    }
}

} // namespace
