#pragma once

#include <QStringList>
#include <QVector>

namespace xumexam {

struct DemoAccount
{
    QString id;
    QString name;
    int role = 0;
    QString password; // as typed at the login
    QString department;
    QString sid;
};

struct DemoChoiceItem
{
    QString question;
    QStringList choices; // A to D
    QString answer;
};

struct DemoBankItem
{
    DemoChoiceItem item;
    QString explanation;
    QString chapter;
};

struct DemoCourse
{
    QString name;
    QString teacherId;
    QStringList studentIds;
};

struct DemoEssay
{
    QString question;
    int points = 0;
};

struct DemoSubject
{
    QString department;
    QString course;
    QString type;
    QVector<DemoBankItem> items;
};

// One view of an item in an exam's click log: who, which item of the paper (its place in the
// exam's items), how long and what the student had chosen then (empty: nothing yet).
struct DemoView
{
    QString userid;
    QString name;
    int item = 0;
    int milliseconds = 0;
    QString answer;
};

// What the demo campus holds: its people, courses, items and practice bank. Times, years and
// ids are the demo command's business; this is only the text.
class DemoContent
{
public:
    static QStringList departments();
    // The row with id 0, which the login's department list leaves out: the staff's own.
    static QString staffDepartment();
    static QVector<DemoAccount> accounts();
    static QVector<DemoCourse> courses();

    // The midterm of the first course: text items (the picture items are drawn), the fill-in
    // passage with its blanks' answers, and the essay questions.
    static QVector<DemoChoiceItem> midtermItems();
    // The midterm's click log, of the students who sat it before the demo's own: every item seen
    // once, some a second time, a few left open longer than a view counts for. keys are the
    // answers of the paper's items in order.
    static QVector<DemoView> midtermViews(const QStringList &keys);
    static QString fillPassage();
    static QStringList fillAnswers();
    static QVector<DemoEssay> essays();
    // The quiz of the second course, later the same day.
    static QVector<DemoChoiceItem> quizItems();
    // The rehearsal exam every student may try at any time.
    static QVector<DemoChoiceItem> rehearsalItems();

    static QVector<DemoSubject> practiceSubjects();
};

} // namespace xumexam
