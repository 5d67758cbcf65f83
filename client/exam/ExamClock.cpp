/*
 * Advances the elapsed time by one second per call and derives from the new value what the form
 * has to do.
 */
#include "ExamClock.h"

namespace ExamClock {

Tick tick(ExamElapsed &elapsed, int duration, bool checkShown)
{
    if (++elapsed.ExamSec == 60) {
        elapsed.ExamSec = 0;
        ++elapsed.ExamMin;
    }
    const int minutes = elapsed.ExamMin;
    const int seconds = elapsed.ExamSec;
    Tick tick;
    // Once per attempt, at the first minute ending in 3 or 8.
    tick.checkClock = !checkShown && minutes % 5 == 3 && (seconds == 30 || seconds == 51);
    // Stays true once reached: with a duration of 50 it starts at minute 49, and timeUp joins it
    // at minute 50.
    tick.lastMinute = duration - minutes <= 1;
    tick.essayFileDue = seconds == 40;
    tick.timeUp = minutes >= duration;
    return tick;
}

bool agreesWith(const ExamElapsed &elapsed, const QDateTime &start, const QDateTime &serverNow)
{
    return ExamElapsed::since(start, serverNow).ExamMin == elapsed.ExamMin;
}

} // namespace ExamClock
