/*
 * Checks the captions built from plain times, counts and drive roots, without a form or server.
 * Two tests run a table of cases and print the input of a row that fails.
 */
#include "SessionCaptions.h"

#include <gtest/gtest.h>

namespace {

TEST(SessionCaptionsTest, APaperMayBeHandedInAfterThirtyMinutesOrAtTheEndOfAShorterOne)
{
    const QDateTime start(QDate(2024, 2, 1), QTime(9, 0));
    const struct
    {
        int minutes;
        const char *earliest;
    } cases[] = {{20, "09:20:00"}, {29, "09:29:00"}, {30, "09:30:00"}, {60, "09:30:00"}};
    // The earlier of 30 minutes and the exam's full length decides: 29 minutes give 09:29, 60 give
    // 09:30.
    for (const auto &c : cases)
        EXPECT_EQ(SessionCaptions::examTimes(start, c.minutes),
                  QStringLiteral("開始時間: 09:00:00 || 可繳卷時間: %1 後 ||").arg(QLatin1String(c.earliest)))
            << c.minutes;
}

TEST(SessionCaptionsTest, TheTimeLeftIsTheExamsMinutesLessTheElapsedAndNeverBelowNothing)
{
    const struct
    {
        int duration, minutes, seconds;
        const char *left;
    } cases[] = {{60, 0, 0, "60 分 : 0 秒"},
                 {60, 12, 30, "47 分 : 30 秒"},
                 {35, 19, 59, "15 分 : 1 秒"},
                 {20, 20, 0, "0 分 : 0 秒"},
                 // A candidate restarted after the end: time-up comes at once.
                 {50, 75, 10, "0 分 : 0 秒"}};
    // Seconds borrow from the minutes: 35 minutes less 19:59 leaves 15:01.
    for (const auto &c : cases)
        EXPECT_EQ(SessionCaptions::timeLeft(c.duration, c.minutes, c.seconds), QString::fromUtf8(c.left))
            << c.duration << " " << c.minutes;
}

TEST(SessionCaptionsTest, TheCopyDrivesAreTheMarkedRootsInOrder)
{
    std::array<QString, 11> roots;
    // Slot i gets the letter i places after C, so slot 2 is E and slot 5 is H; slot 0 stays
    // unused.
    for (int i = 1; i <= 10; ++i)
        roots[i] = QString(QChar('C' + i)) + QStringLiteral(":\\");
    std::array<int, 11> marked{};
    EXPECT_EQ(SessionCaptions::copyDrives(marked, roots), QStringLiteral("未使用USB"));
    // Marked out of order on purpose: the caption follows the slots.
    marked[5] = 1;
    marked[2] = 1;
    EXPECT_EQ(SessionCaptions::copyDrives(marked, roots), QStringLiteral("暫存USB磁碟:  E:\\ H:\\ "));
}

} // namespace
