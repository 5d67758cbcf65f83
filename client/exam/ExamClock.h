#pragma once

#include "ExamElapsed.h"

#include <QDateTime>

// What each second of the session form's clock calls for. The elapsed time counts on past 60
// minutes; the clock check compares the whole difference in minutes, hours included.
namespace ExamClock {

// What one tick asks of the session form.
struct Tick
{
    bool checkClock = false;   // compare with the server's clock now
    bool lastMinute = false;   // the blinking warning
    bool essayFileDue = false; // the periodic essay file, if the essay page is shown
    bool timeUp = false;       // the extension or the automatic hand-in
};

// One second on. checkShown: the check label is visible already, so the check has run.
Tick tick(ExamElapsed &elapsed, int duration, bool checkShown);
// Whether the elapsed minutes are those from the scheduled start to the server's now.
bool agreesWith(const ExamElapsed &elapsed, const QDateTime &start, const QDateTime &serverNow);

} // namespace ExamClock
