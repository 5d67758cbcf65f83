#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

// What the exam office does behind the proctor password, at the login form's panels and from a
// row of the exam monitor: delete a candidate's entry records of an exam, so the candidate may
// enter again, and grant a candidate extra time. Both need the exam's code, so only staff who
// were given it can do either.
class ExamOfficeDesk
{
public:
    enum Step
    {
        Incomplete,  // a box is empty
        NotFound,    // no entry record: the exam id and student id are cleared
        WrongCode,   // the code is not the exam's: nothing happens
        ServerError, // the server could not be asked or refused the change
        Done,        // deleted or granted: back to the login panel
    };
    using Result = Outcome<Step>;

    explicit ExamOfficeDesk(UseCaseContext context) : m_context(context) {}

    bool isProctorPassword(const QString &answer) const;
    // Asks "試務密碼驗證" through the dialog seam until the proctor password is given; false when
    // the preset is left or the box cancelled.
    bool askProctorPassword() const;
    // The boxes' texts as typed.
    Result deleteEntryRecords(const QString &examid, const QString &userid, const QString &code);
    Result grantExtraTime(const QString &examid, const QString &userid, const QString &code,
                          const QString &minutes);

private:
    UseCaseContext m_context;
};
