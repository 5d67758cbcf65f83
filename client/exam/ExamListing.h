#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <QDateTime>
#include <QVector>

// "選擇我的考試卷": the open exams of the user's academic year and semester; for a student only
// those of the window around the server's time. The exam data set stays open on them, so the
// one chosen is found there.
class ExamListing
{
public:
    enum Step
    {
        Listed,
        ConnectionProblem, // the second attempt failed as well
    };
    struct Entry
    {
        QString text; // "[examid] [course] [type] [teacher]"
        QString examid;
    };
    struct Result : Outcome<Step>
    {
        QVector<Entry> entries;
    };

    explicit ExamListing(UseCaseContext context) : m_context(context) {}

    // Asks the server's time and lists; a failure is tried once more.
    Result list(bool rehearsal);
    // The exams listed at the server time now; false when the server could not give them.
    bool listAt(const QDateTime &now, bool rehearsal, QVector<Entry> *entries);

private:
    UseCaseContext m_context;
};
