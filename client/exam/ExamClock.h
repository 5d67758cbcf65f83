#pragma once

#include <QDateTime>
#include <QString>

// The elapsed time of an attempt, counted by the session form's one-second timer from the exam's
// scheduled start, and what each tick calls for. Minutes count on past 60.
class ExamClock
{
public:
    // What one tick asks of the session form.
    struct Tick
    {
        bool checkClock = false;   // compare with the server's clock now
        bool lastMinute = false;   // the blinking warning
        bool essayFileDue = false; // the periodic essay file, if the essay page is shown
        bool timeUp = false;       // the extension or the automatic hand-in
    };

    // Whole minutes and seconds from start to now; 0 when now is before the start (a re-entry
    // before the scheduled start must not wrap the counters).
    static ExamClock since(const QDateTime &start, const QDateTime &now);

    ExamClock() = default;
    ExamClock(int minutes, int seconds) : m_minutes(quint16(minutes)), m_seconds(quint16(seconds)) {}

    quint16 minutes() const { return m_minutes; }
    quint16 seconds() const { return m_seconds; }

    // One second on. checkShown: the check label is visible already, so the check has run.
    Tick tick(int duration, bool checkShown);
    // The clock check compares the whole difference in minutes, hours included.
    bool agreesWith(const QDateTime &start, const QDateTime &serverNow) const;
    // "m 分 : s 秒", numbers without leading zeros.
    QString elapsedText() const;

private:
    quint16 m_minutes = 0;
    quint16 m_seconds = 0;
};
