#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

// The exam office's re-entry of a candidate whose session was interrupted, behind the proctor
// password and a staff code: the exam is found by its id and code, the candidate is granted the
// minutes typed, and the paper opens again in the version the candidate had, so that the answers
// backed up by position come back to their items. The time window, the entry record and the
// download are skipped.
class ReEntry
{
public:
    enum Step
    {
        Ignored,        // the exam id or the code is empty
        WrongExam,      // no exam has that id and code: the panel shows again
        NoPaperVersion, // the candidate never got a paper of this exam
        Failed,         // the server could not be asked or refused a row
        OpenSession,
    };
    using Result = Outcome<Step>;

    explicit ReEntry(UseCaseContext context) : m_context(context) {}

    bool isProctorPassword(const QString &answer) const;
    bool isStaffCode(const QString &answer) const;
    // The panel's boxes as typed.
    Result reenter(const QString &examid, const QString &code, const QString &minutes);

private:
    bool grantExtraTime(int minutes, Result *stopped);
    bool openPaperAgain(Result *stopped);

    UseCaseContext m_context;
};
