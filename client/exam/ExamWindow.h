#pragma once

#include <QDateTime>

// When a student may see, download and start an exam, always on the server's clock: exams are
// listed from 30 minutes before to 60 minutes after now, the paper is handed out from 10 minutes
// before the start until 30 minutes after it, and the session opens from the start until 30
// minutes after it.
class ExamWindow
{
public:
    // Both bounds exclusive.
    static QDateTime listedAfter(const QDateTime &now) { return now.addSecs(-30 * 60); }
    static QDateTime listedBefore(const QDateTime &now) { return now.addSecs(60 * 60); }

    struct Consent
    {
        enum Verdict
        {
            TooEarly,    // more than 10 minutes before the start
            Countdown,   // up to 10 minutes before: count down the seconds left
            StartAtOnce, // started less than 30 minutes ago
            TooLate,     // started 30 minutes ago or more
        } verdict = TooEarly;
        int countdownSeconds = 0; // whole seconds to the start, for Countdown
    };
    static Consent consent(const QDateTime &start, const QDateTime &now);

    enum Start
    {
        NotYet,  // the start is still ahead
        Open,    // from the start until 30 minutes after it
        Expired, // more than 30 minutes after the start
    };
    static Start start(const QDateTime &start, const QDateTime &now);
};
