#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

// "開始考試時間倒數", pressed or reached by the countdown: a student's session opens from the start
// until 30 minutes after it, on the server's clock. The rehearsal exam is timed from now.
class ExamStart
{
public:
    enum Step
    {
        ServerError,
        Expired, // more than 30 minutes late
        NotYet,  // nothing happens: the start is still ahead
        OpenSession,
    };
    using Result = Outcome<Step>;

    explicit ExamStart(UseCaseContext context) : m_context(context) {}

    Result start(bool rehearsal);

private:
    UseCaseContext m_context;
};
