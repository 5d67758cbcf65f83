/*
 * Checks which texts are read as date-times and which are refused, through dateTimeFromText and
 * through toFieldValue on a DateTime field. The results are local wall-clock times, with no
 * conversion between zones.
 */
#include "DateTimeText.h"
#include "FieldValue.h"

#include <gtest/gtest.h>

using namespace xumexam;

namespace {

const FieldDef kExamDate{QStringLiteral("examdate"), FieldType::DateTime, 0};

// The day is fixed at 1 February 2024, the date in each accepted text, so the table spells out
// only the time.
QDateTime at(int hour, int minute, int second = 0, int msec = 0)
{
    return QDateTime(QDate(2024, 2, 1), QTime(hour, minute, second, msec));
}

// Field values take their date-times from text the same way, so both are checked against one table.
TEST(DateTimeTextTest, ReadsIsoAndSlashOrDashDatesAsWallClock)
{
    const struct
    {
        const char *text;
        QDateTime value;
    } accepted[] = {
        {"2024-02-01", at(0, 0)},
        {"2024-02-01 09:05", at(9, 5)},
        {"2024-02-01T09:05:30", at(9, 5, 30)},
        {"2024-02-01 09:05:30.250", at(9, 5, 30, 250)},
        {" 2024-02-01 09:05:30 ", at(9, 5, 30)},
        // A zone is dropped: the same date and time on the wall clock.
        {"2024-02-01T09:05:30Z", at(9, 5, 30)},
        {"2024-02-01T09:05:30+08:00", at(9, 5, 30)},
        {"2024/2/1", at(0, 0)},
        {"2024/02/01 9:05", at(9, 5)},
        {"2024/2/1 13:30:00", at(13, 30)},
        {"2024-2-1", at(0, 0)},
        {"2024-2-1 9:05", at(9, 5)},
        {"2024-2-1 9:05:30", at(9, 5, 30)},
    };
    for (const auto &c : accepted) {
        SCOPED_TRACE(c.text);
        const QDateTime value = dateTimeFromText(QString::fromLatin1(c.text));
        EXPECT_EQ(value, c.value);
        // Comparing two QDateTime values compares moments, not how they are expressed, so the
        // local time spec needs a check of its own.
        EXPECT_EQ(value.timeSpec(), Qt::LocalTime);
        QVariant fieldValue;
        ASSERT_TRUE(toFieldValue(kExamDate, QString::fromLatin1(c.text), &fieldValue));
        EXPECT_EQ(fieldValue.toDateTime(), c.value);
    }
}

TEST(DateTimeTextTest, RefusesWhatIsNoDateTime)
{
    // Besides plain nonsense these are near misses: 30 February, month 13, hour 25 and a two-digit
    // year. "9:5:30" fails on its one-digit minute, although a one-digit hour as in "9:05" is
    // read.
    for (const char *text : {"", "yesterday", "2024-02-30", "2024/13/1", "2024/2/1 25:00", "24/2/1",
                             "20240201", "2024.2.1", "2024/2/1 9:5:30", "1/2/2024", "2024-02-01 09:05 xx"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(dateTimeFromText(QString::fromLatin1(text)).isValid());
        // A text without characters is held only to the first check; the field's answer to it is
        // not tested here.
        if (*text) {
            QVariant fieldValue;
            EXPECT_FALSE(toFieldValue(kExamDate, QString::fromLatin1(text), &fieldValue));
        }
    }
}

} // namespace
