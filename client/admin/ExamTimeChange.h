#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <functional>
#include <QDate>
#include <QTime>

// "修改考試時間": the selected exam moved to a new date and time, open exactly when that is the
// server's today.
class ExamTimeChange
{
public:
    enum Step
    {
        Changed,
        Stopped, // no exam, or the user said no
        Failed,  // "時間更改失敗!"; edits still waiting in the grid stay as they were
    };
    using Result = Outcome<Step>;
    using Confirm = std::function<bool(const QString &question)>;

    explicit ExamTimeChange(UseCaseContext context) : m_context(context) {}

    Result change(const QDate &date, const QTime &time, const Confirm &confirm);

private:
    UseCaseContext m_context;
};
