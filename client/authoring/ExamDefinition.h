#pragma once

#include "ExamSetting.h"
#include "Outcome.h"
#include "UseCaseContext.h"

#include <functional>
#include <QStringList>

// The exam-setting page's work on exams: the teacher's courses and exams, creating main-course
// and custom exams, the paper view, the stored scores and the paper's totals.
class ExamDefinition
{
public:
    using Confirm = std::function<bool(const QString &question)>;

    struct Courses
    {
        int year = 0;
        int semester = 0;
        QStringList serials; // seqno
        QStringList names;   // chineseco
    };
    enum Step
    {
        Done,
        Refused, // a check or the server stopped it; message says why
        Declined,
    };
    struct Created : Outcome<Step>
    {
        int examid = 0;
    };

    explicit ExamDefinition(UseCaseContext context) : m_context(context) {}

    // The teacher's courses of the session's year and semester; without any, the session's year
    // and semester and no course.
    Courses readCourses(QString *failure) const;
    // "我的試卷庫": the teacher's exams, newest first, in CDSXumexamid; -1 on failure.
    int listMyExams(QString *failure);
    // "試卷排序" by "考試日期" (0), "學年學期" (1) or "考試科目" (2); false while no list is open.
    bool sortExams(int order);

    // "其他設定": the first choice still missing.
    static QString missingSetting(const ExamSetting &setting);
    // "新增試卷" from the options panel.
    Created createMainExam(const ExamSetting &setting, const Confirm &confirm);
    // "新增自訂試卷"; courseSerial empty gives a random serial.
    Created createCustomExam(const ExamSetting &setting, const Confirm &confirm);

    // The paper view of exam examid by creator, its choice items ordered client-side by sortField
    // when given. Nothing but an empty text for an exam that creator did not make.
    QString paperView(int examid, const QString &creator, const QString &sortField, QString *failure);
    // The paper view of the current row of CDSXumexamid by the session's user.
    QString currentPaperView(const QString &sortField, QString *failure);
    // "檢視組題試卷": the exam and its items by the given creator, left in the data sets.
    QString otherTeachersPaper(int examid, int creator, QString *failure);

    struct Scores : Outcome<Step>
    {
        QString listing;
        int count = 0;
    };
    // "考試成績" of the exam in the paper-id box.
    Scores scores(const QString &paperId);

    // "試卷總分" once the teacher confirmed: ScoreC recomputed from the open staged or stored
    // items; the operation box's four lines, or the message that stops it.
    struct Totals : Outcome<Step>
    {
        QStringList lines;
    };
    Totals totals(bool choiceEnabled, bool fillEnabled, bool ansEnabled);

private:
    static QString missingFlag(const ExamSetting &setting);
    // The first text too long for its column, named with its width.
    QString overLong(const ExamSetting &setting) const;
    Created insertExam(const ExamSetting &setting, bool custom, const QString &workingMessage);

    UseCaseContext m_context;
};
