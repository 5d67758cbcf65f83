#pragma once

#include "ExamElapsed.h"
#include "Outcome.h"
#include "UseCaseContext.h"

// The start of a candidate's attempt: the clock set to the time passed since the exam's scheduled
// start by the server's clock, and the click log and the backups of the paper's parts opened for
// this exam and candidate. Staff trying a paper and the rehearsal exam count from 0.
class AttemptStart
{
public:
    enum Step
    {
        Started,
        ServerError, // the message says why; the clock counts from 0 when the server's time was not read
    };
    struct Result
    {
        Step step = Started;
        QString message;
        ExamElapsed elapsed;
    };

    explicit AttemptStart(UseCaseContext context) : m_context(context) {}

    // The exam row is the current row of CDSXumexamid.
    Result begin(bool rehearsal);

private:
    // The click log and the backup data sets of the paper's parts; empty, or why one failed.
    QString openRecords();

    UseCaseContext m_context;
};
