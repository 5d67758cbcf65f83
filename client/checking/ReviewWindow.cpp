/*
 * Places a moment before, inside or after the review window: a 50-minute exam starting at 09:00 is
 * Open from 09:00 until just before 10:00.
 */
#include "ReviewWindow.h"

namespace ReviewWindow {

Verdict verdict(const QDateTime &start, int minutes, const QDateTime &now)
{
    if (now < start)
        return NotYet;
    return now < start.addSecs(qint64(minutes + 10) * 60) ? Open : Closed;
}

} // namespace ReviewWindow
