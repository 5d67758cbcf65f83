#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <QList>

// What happens when an attempt's time is up: a time extension the exam office granted with the
// exam's code is applied once (and its row deleted); otherwise the paper is handed in without a
// question. A server that cannot be asked is asked again on later ticks, but only for a while:
// the paper is handed in all the same, so no candidate answers on past the end.
class ExamTimeUp
{
public:
    enum Step
    {
        Extended, // CM1->ExamDuration grew; the message says by how much; the clock goes on
        HandIn,   // hand the paper in, without questions
        Retry,    // the server could not be asked; ask again on a later tick
    };
    using Result = Outcome<Step>;

    // Seconds between two tries, and how long the server is waited for at the most.
    static constexpr int RetrySeconds = 5;
    static constexpr int RetryLimitSeconds = 120;

    explicit ExamTimeUp(UseCaseContext context) : m_context(context) {}

    // At time-up; and again on the ticks after a Retry, with the seconds waited so far.
    Result check(int secondsWaited = 0);
    // Whether a tick secondsWaited after the first failed check should ask again.
    static bool isRetryDue(int secondsWaited)
    {
        return secondsWaited > 0 && secondsWaited % RetrySeconds == 0;
    }

private:
    UseCaseContext m_context;
    // Rows whose time was granted: one whose deletion could not be sent grants nothing twice.
    QList<qint64> m_granted;
};
