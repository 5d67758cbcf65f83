#pragma once

#include "CheckedExam.h"
#include "Outcome.h"
#include "UseCaseContext.h"

#include <QStringList>
#include <QVector>

namespace xumexam {
class ClientDataSet;
}

// The teacher's side of the checking form: his exams of a school year and semester, the students
// who handed in, the fill-in points written back, the essay points awarded, the co-grading of
// another teacher's exam and the answer keys of a printed paper version.
class TeacherGrading
{
public:
    enum Step
    {
        Done,
        Refused, // a message says why; nothing was written
        Failed,  // the server could not be asked or refused the rows
    };
    struct Exams : Outcome<Step>
    {
        QVector<CheckedExam> exams;
    };
    struct Students : Outcome<Step>
    {
        QVector<StudentId> students;
    };
    struct Points : Outcome<Step>
    {
        QStringList points; // each row's points as text, in the rows' order
        double total = 0;
    };
    struct CoGrading : Outcome<Step>
    {
        CheckedExam exam;
    };
    struct Keys : Outcome<Step>
    {
        QStringList lines;
    };

    explicit TeacherGrading(UseCaseContext context) : m_context(context) {}

    // The list's entry of an exam of the teacher's own: "[examid]course(type)".
    Exams query(int year, int semester);
    // From the choice rows, else the blanks, else the essay answers; ids as typed where the score
    // or essay rows hold them.
    Students students(const CheckedExam &exam, int year, int semester);

    // Every entry is checked first; the student's blanks are written in one change packet.
    Points uploadFill(const PaperKey &paper, const QStringList &points);
    // Points above the item's are refused as they are typed.
    static bool essayPointsTooHigh(int itemPoints, const QString &typed);
    // Writes the points of essay seqid and reads them all again.
    Points awardEssay(const PaperKey &paper, int seqid, const QString &points);
    // "各題評分: (1) 5 分| (2) 3 分| ".
    static QString essayLabel(const QStringList &points);

    // Another teacher's exam by its administration password; a track row records it.
    CoGrading coGrade(const QString &year, const QString &semester, const QString &examid,
                      const QString &teacher, const QString &password);
    // The track row of leaving; examText empty when no exam was selected.
    void endCoGrade(const QString &examText);

    // The keys of the exam's choice items in the order of a paper version and of its blanks.
    Keys paperKeys(const CheckedExam &exam, int version);

private:
    static CheckedExam examOf(const xumexam::ClientDataSet &row, const QString &text);

    UseCaseContext m_context;
};
