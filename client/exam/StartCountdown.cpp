/*
 * Splits the wait into hours, minutes and seconds once, then just counts ticks; the time left is
 * worked out from both whenever it is asked for.
 */
#include "StartCountdown.h"

void StartCountdown::begin(int seconds)
{
    // For example, 3725 seconds become 1 hour, 2 minutes and 5 seconds.
    Hour = quint16(seconds / 3600);
    Min = quint16(seconds / 60 % 60);
    Sec = quint16(seconds % 60);
    StartCount = 0;
}

int StartCountdown::tick()
{
    ++StartCount;
    return remaining();
}

QString StartCountdown::statusText() const
{
    return QStringLiteral("進行考試剩餘時間 %1 秒").arg(remaining());
}
