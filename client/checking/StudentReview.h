#pragma once

#include "CheckedExam.h"
#include "Outcome.h"
#include "PaperRows.h"
#include "UseCaseContext.h"

#include <QVector>

// A student's review of his handed-in paper: the exams he has a score in whose teacher allows
// checking, and the paper of one of them while its review window is open.
class StudentReview
{
public:
    // The review lasts this many seconds; then the program closes.
    static constexpr int Seconds = 300;
    // A failing query is tried this many times in all.
    static constexpr int Attempts = 3;

    enum Step
    {
        Listed,
        NotAllowed, // no hand-in in this session
        Failed,
    };
    struct Exams : Outcome<Step>
    {
        QVector<CheckedExam> exams;
        int selected = -1; // the session's exam, when listed
    };
    enum Verdict
    {
        Shown,
        NotYet,
        Closed,
        Unreadable,
    };
    struct Paper : Outcome<Verdict>
    {
        QVector<PaperRows::ChoiceRow> rows;
        PaperRows::Scores scores;
    };

    explicit StudentReview(UseCaseContext context) : m_context(context) {}

    Exams query();
    Paper selectExam(const CheckedExam &exam);
    // The session student's paper of exam.
    PaperKey paper(const CheckedExam &exam) const;

    // "在 N 秒後程式會關閉!".
    static QString countdown(int seconds);

private:
    bool list(Exams *result);

    UseCaseContext m_context;
};
