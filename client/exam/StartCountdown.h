#pragma once

#include <QString>

// The countdown to an exam's start, one tick a second, shown on a bar from 0 to 600.
class StartCountdown
{
public:
    static constexpr int BarMaximum = 600;

    void begin(int seconds);
    // One second on; the seconds still left, below 0 once the start is reached.
    int tick();
    int remaining() const { return Hour * 3600 + Min * 60 + Sec - StartCount; }
    bool isOver() const { return remaining() < 0; }
    int barPosition() const { return BarMaximum - remaining(); }
    QString statusText() const;

private:
    quint16 Hour = 0;
    quint16 Min = 0;
    quint16 Sec = 0;
    int StartCount = 0;
};
