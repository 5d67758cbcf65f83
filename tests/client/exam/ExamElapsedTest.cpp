/*
 * Checks how the time since an exam's scheduled start is split into hours, running minutes,
 * seconds and milliseconds. One table measures several instants, some before the start, against a
 * single start of 09:00.
 */
#include "ExamElapsed.h"

#include <gtest/gtest.h>

namespace {

TEST(ExamElapsedTest, TheClockCountsFromTheScheduledStart)
{
    const QDateTime start(QDate(2024, 2, 1), QTime(9, 0));
    const struct
    {
        QDateTime now;
        // minutes holds the whole elapsed time and not the remainder after hour, so 90 min 30 s
        // gives hour 1 with minutes 90.
        int hour, minutes, seconds, ms;
    } cases[] = {
        {start.addSecs(12 * 60 + 5), 0, 12, 5, 0},
        {start.addMSecs(59 * 1000 + 250), 0, 0, 59, 250},
        // Whole minutes go on past the hour.
        {start.addSecs(90 * 60 + 30), 1, 90, 30, 0},
        {start.addDays(1).addSecs(60), 24, 1441, 0, 0},
        // A re-entry before the scheduled start counts from 0 rather than wrapping round.
        {start.addSecs(-5 * 60), 0, 0, 0, 0},
        {start.addMSecs(-1), 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        const ExamElapsed elapsed = ExamElapsed::since(start, c.now);
        EXPECT_EQ(elapsed.ExamHour, c.hour) << c.now.toString().toStdString();
        EXPECT_EQ(elapsed.ExamMin, c.minutes) << c.now.toString().toStdString();
        EXPECT_EQ(elapsed.ExamSec, c.seconds) << c.now.toString().toStdString();
        EXPECT_EQ(elapsed.ExamMinSec, c.ms) << c.now.toString().toStdString();
        EXPECT_EQ(elapsed.ExamMinute, 0);
    }
    // 100 days are 144000 minutes, more than 16 bits can hold. The count stops at 65535 where
    // plain truncation would give 12928.
    EXPECT_EQ(ExamElapsed::since(start, start.addDays(100)).ExamMin, 0xFFFF);
}

} // namespace
