#pragma once

#include "Outcome.h"
#include "PracticeLength.h"
#include "UseCaseContext.h"

#include <QStringList>

// The practice selection: the department's practice size, its courses, and the three draws of
// a paper from the national-exam bank into CM1.CDSNaExam, each setting CM1.ExamCourse and
// CM1.ExamType for the practice session. Typed text goes into bound parameters only.
class PracticeSelection
{
public:
    enum Step
    {
        Nothing, // not enough chosen: nothing happens
        Refused, // the message says what is missing
        NoItems, // "目前尚無試題可練習!"
        Failed,  // the server could not be asked, after the retries
        Drawn,   // the size message; the session opens on CM1.CDSNaExam
    };
    using Result = Outcome<Step>;

    // How often a chosen or random draw is tried before its error is shown.
    static constexpr int DrawAttempts = 3;

    static const QString CoursesStatement;
    static const QString ChosenStatement;
    static const QString RandomStatement;
    static const QString OneKeywordStatement;
    static const QString TwoKeywordsStatement;

    // Sets CM1.ExamDuration from the department.
    explicit PracticeSelection(UseCaseContext context);

    PracticeLength::Size size() const { return m_size; }
    QStringList examTypes() const;
    // The department's courses, trimmed; empty with a failure message when they cannot be read.
    QStringList courses(QString *failure);

    Result drawChosen(int year, const QString &course, const QString &type);
    Result drawRandom(const QString &course);
    // joiner: "And" or "Or", the only words that go into the statement.
    Result drawByKeywords(const QString &first, const QString &second, const QString &joiner);

private:
    QString withCount(const QString &statement) const;
    Result draw(const QString &statement, const QVariantList &params, int attempts);

    UseCaseContext m_context;
    PracticeLength::Size m_size;
};
