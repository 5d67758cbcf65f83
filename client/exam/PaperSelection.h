#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

// "確定" on the chosen paper, or the rehearsal link: the drives for the answer copies are probed,
// the exam is found and the user's right to take it checked, and the session takes what the exam
// panel and the point totals need.
class PaperSelection
{
public:
    enum Step
    {
        Selected,      // the exam panel shows the exam; its "確  定" follows
        NothingChosen, // no paper chosen, or the rehearsal exam is not there
        NotCreator,    // a teacher may only try his own exams
        NotEnrolled,   // a student of another course
        ServerError,
    };
    struct Result : Outcome<Step>
    {
        QString driveLabel; // set whatever the step: the probe comes first
        // The exam panel's entries
        QString course;
        QString type;
        int year = 0;
        int semester = 0;
    };

    explicit PaperSelection(UseCaseContext context) : m_context(context) {}

    // examid: the chosen entry's, empty when none is chosen; rehearsal: the rehearsal exam instead.
    Result select(const QString &examid, bool rehearsal);

private:
    bool findExam(const QString &examid, bool rehearsal, QString *failure);
    bool mayTry() const;
    bool isEnrolled(QString *failure);

    UseCaseContext m_context;
};
