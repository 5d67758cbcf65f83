#pragma once

#include "ListedExams.h"
#include "Outcome.h"
#include "UseCaseContext.h"

#include <QStringList>

// The exams of one day in the grid and, when there is one, their listing for the text panel.
class DayListing
{
public:
    enum Step
    {
        Listed, // lines empty when the day has no exam
        Failed,
    };
    struct Result : Outcome<Step>
    {
        QVector<ListedExam> exams;
        QStringList lines;
    };

    explicit DayListing(UseCaseContext context) : m_context(context) {}

    Result listDay(const QDate &day);

    // The title line, then for each exam its block between two rules of 44 "-".
    static QStringList lines(const QString &titleLine, const QVector<ListedExam> &exams);

private:
    UseCaseContext m_context;
};
