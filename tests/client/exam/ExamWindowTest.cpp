/*
 * Checks the time rules around an exam's start, from the listing to the opening of the session.
 * The window functions take the times as arguments, so the tables can probe each limit to the
 * second. The countdown test then steps a counter by hand, without a timer.
 */
#include "ExamWindow.h"
#include "StartCountdown.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 2, 1), QTime(hour, minute, second));
}

TEST(ExamWindowTest, ListedFromHalfAnHourBeforeNowToAnHourAfter)
{
    EXPECT_EQ(ExamWindow::listedAfter(at(9, 0)), at(8, 30));
    EXPECT_EQ(ExamWindow::listedBefore(at(9, 0)), at(10, 0));
}

TEST(ExamWindowTest, ThePaperIsHandedOutFromTenMinutesBeforeTheStartUntilHalfAnHourAfter)
{
    using C = ExamWindow::Consent;
    const struct
    {
        // Exactly ten minutes ahead is the first moment that counts down, with 600 s left; one
        // second earlier is still too early. After the start, 29 min 59 s is accepted and 30 min
        // is too late.
        QDateTime start, now;
        C::Verdict verdict;
        int countdownSeconds;
    } cases[] = {
        {at(9, 12), at(9, 0), C::TooEarly, 0},
        {at(9, 10, 1), at(9, 0), C::TooEarly, 0},
        {at(9, 10), at(9, 0), C::Countdown, 600},
        {at(9, 12), at(9, 5), C::Countdown, 420},
        {at(9, 0, 1), at(9, 0), C::Countdown, 1},
        {at(9, 0), at(9, 0), C::StartAtOnce, 0},
        {at(9, 0), at(9, 25), C::StartAtOnce, 0},
        {at(9, 0), at(9, 29, 59), C::StartAtOnce, 0},
        {at(9, 0), at(9, 30), C::TooLate, 0},
        {at(9, 0), at(9, 41), C::TooLate, 0},
        // An hour and more late is late as well, whatever the minutes past the hour.
        {at(9, 0), at(10, 5), C::TooLate, 0},
        {at(9, 0), at(11, 2), C::TooLate, 0},
    };
    for (const auto &c : cases) {
        // The table rows share the same expectations, so the trace names the times of the row that
        // failed.
        SCOPED_TRACE(c.now.toString("HH:mm:ss").toStdString() + " for " +
                     c.start.toString("HH:mm:ss").toStdString());
        const C consent = ExamWindow::consent(c.start, c.now);
        EXPECT_EQ(consent.verdict, c.verdict);
        EXPECT_EQ(consent.countdownSeconds, c.countdownSeconds);
    }
}

TEST(ExamWindowTest, TheSessionOpensFromTheStartUntilHalfAnHourAfter)
{
    // Here the half hour includes its end: 09:30:00 is still open and 09:30:01 is expired, whereas
    // consent already answers TooLate at 09:30:00.
    const struct
    {
        QDateTime now;
        ExamWindow::Start start;
    } cases[] = {
        {at(8, 59, 59), ExamWindow::NotYet},
        {at(9, 0), ExamWindow::Open},
        {at(9, 30), ExamWindow::Open},
        {at(9, 30, 1), ExamWindow::Expired},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExamWindow::start(at(9, 0), c.now), c.start) << c.now.toString().toStdString();
}

TEST(StartCountdownTest, CountsDownToBelowZeroOneSecondATick)
{
    StartCountdown countdown;
    countdown.begin(7 * 60);
    EXPECT_EQ(countdown.remaining(), 420);
    EXPECT_EQ(countdown.tick(), 419);
    // The bar fills as the time runs down, over the 600 s a countdown can last: 600 - 419 = 181.
    EXPECT_EQ(countdown.barPosition(), 181);
    EXPECT_EQ(countdown.statusText(), QStringLiteral("進行考試剩餘時間 419 秒"));
    // One tick has been taken already, so these 419 bring the counter from 419 to 0.
    for (int tick = 2; tick <= 420; ++tick)
        countdown.tick();
    EXPECT_EQ(countdown.remaining(), 0);
    // Zero is still part of the countdown; it is over only at the next tick, at -1.
    EXPECT_FALSE(countdown.isOver());
    EXPECT_EQ(countdown.tick(), -1);
    EXPECT_TRUE(countdown.isOver());

    // Hours, minutes and seconds come back as the seconds they were.
    countdown.begin(3725);
    // 3725 s is 1 h 2 min 5 s, so each of the three units is other than zero and a lost one would
    // show.
    EXPECT_EQ(countdown.remaining(), 3725);
}

} // namespace
