/*
 * Gives a student the exams that can be checked and, after a test of the review time, the rows and
 * scores of one of them. The list comes from walking the student's score rows and looking each one
 * up among the term's exams that allow checking. Both stages return a step with a message and show
 * nothing themselves, so the caller must go by the step. The datasets used belong to the client
 * module that other forms share.
 */
#include "StudentReview.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "ReviewWindow.h"
#include "ServerTime.h"
#include "statements/CheckingStatements.h"
#include "text/Trim.h"

using namespace xumexam;

// The session's flag is tested before the server is asked. After that the first successful attempt
// ends the loop, and the message of an earlier failed one is cleared so that the caller does not
// show it.
StudentReview::Exams StudentReview::query()
{
    Exams result;
    if (!m_context.module.AnsCheck) {
        result.step = NotAllowed;
        result.message = QStringLiteral("目前不能檢視核對試題!");
        return result;
    }
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        if (list(&result)) {
            result.step = Listed;
            result.message.clear();
            return result;
        }
    }
    result.step = Failed;
    return result;
}

bool StudentReview::list(Exams *result)
{
    const TCM1 &module = m_context.module;
    ClientDataSet &scores = *module.CDSExamScore;
    ClientDataSet &exams = *module.CDSXumexamid;
    if (!module.SQLConnection1->setConnected(true)) {
        result->message = module.SQLConnection1->lastError();
        return false;
    }
    if (!DataSetSteps::openWith(scores, QLatin1String(statements::ExamScoreOfUserAndTerm),
                                {module.UserID, module.ExamYear, module.ExamSemester}, &result->message) ||
        !DataSetSteps::openWith(exams, QLatin1String(statements::XumexamidOfTermAllowingCheck),
                                {module.ExamYear, module.ExamSemester, 1}, &result->message))
        return false;
    // Filling starts after both opens have succeeded, so a failed attempt leaves no half-built
    // list for the next one.
    result->exams.clear();
    result->selected = -1;
    // Must be built in the same form as exam.text below, course(type) with the type trimmed, or
    // the session's exam is never found in the list.
    const QString current =
        module.ExamCourse + QStringLiteral("(") + Trim(module.ExamType) + QStringLiteral(")");
    for (scores.first(); !scores.eof(); scores.next()) {
        if (!exams.locate(QStringLiteral("examid"), {scores.integer(QStringLiteral("Examid"))}))
            continue;
        CheckedExam exam;
        exam.examid = exams.integer(QStringLiteral("examid"));
        exam.course = Trim(exams.text(QStringLiteral("coursename")));
        exam.type = Trim(exams.text(QStringLiteral("examtype")));
        exam.text =
            exams.text(QStringLiteral("coursename")) + QStringLiteral("(") + exam.type + QStringLiteral(")");
        exam.year = module.ExamYear;
        exam.semester = module.ExamSemester;
        exam.date = exams.value(QStringLiteral("examdate")).toDateTime();
        exam.minutes = exams.integer(QStringLiteral("examtime"));
        exam.choice = exams.integer(QStringLiteral("ChoiceQuiz")) == 1;
        exam.fill = exams.integer(QStringLiteral("FillQuiz")) == 1;
        exam.essay = exams.integer(QStringLiteral("AnsQuiz")) == 1;
        // The size before the append is the index this exam is about to get: with two exams listed
        // it is 2. The first match is kept.
        if (exam.text == current && result->selected < 0)
            result->selected = result->exams.size();
        result->exams << exam;
    }
    return true;
}

PaperKey StudentReview::paper(const CheckedExam &exam) const
{
    const TCM1 &module = m_context.module;
    return {exam.examid, {module.UserID, module.UserName}, module.ExamYear, module.ExamSemester};
}

StudentReview::Paper StudentReview::selectExam(const CheckedExam &exam)
{
    Paper result;
    QDateTime now;
    // Without a time there is no verdict, so a failed read ends here and no row of the paper is
    // fetched.
    if (!ServerTime::read(m_context, &now, &result.message)) {
        result.step = Unreadable;
        return result;
    }
    switch (ReviewWindow::verdict(exam.date, exam.minutes, now)) {
    case ReviewWindow::NotYet:
        result.step = NotYet;
        result.message = QStringLiteral("該科考試時間未到!");
        return result;
    case ReviewWindow::Closed:
        result.step = Closed;
        result.message = QStringLiteral("已經不能核對該科答案了!");
        return result;
    case ReviewWindow::Open:
        break;
    }
    PaperRows rows(m_context);
    const PaperKey key = paper(exam);
    // The first failing read stops the chain. Rows read before it stay in the result, which is why
    // the step has to be checked before they are used.
    if (!rows.choiceRows(key, &result.rows, &result.message) ||
        !rows.openItems(exam.examid, &result.message) || !rows.scores(key, &result.scores, &result.message)) {
        result.step = Unreadable;
        return result;
    }
    result.step = Shown;
    return result;
}

QString StudentReview::countdown(int seconds)
{
    return QStringLiteral("在 %1 秒後程式會關閉!").arg(seconds);
}
