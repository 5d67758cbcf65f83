/*
 * Draws a practice paper from the question bank into the shared dataset CDSNaExam, where the
 * practice session reads it. The public draws check their input, choose a statement, put the
 * department's item count into it and pass course names and keywords as parameters; one common
 * routine opens the dataset and reports the outcome. The course and type names in the shared
 * module change after a successful draw alone, so a refused or failed one leaves the earlier
 * names.
 */
#include "PracticeSelection.h"

#include "BankKeywordSearch.h"
#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/AuthoringStatements.h"
#include "text/Trim.h"

using namespace xumexam;

// "%1" is the item count of the department.
const QString PracticeSelection::CoursesStatement = QLatin1String(statements::NaCourseOfDept);
const QString PracticeSelection::ChosenStatement =
    QStringLiteral("Select top %1 * from NaExam where (Year = :Q1) and (Course =:Q2) and (Type = :Q3)");
const QString PracticeSelection::RandomStatement =
    QStringLiteral("Select Top %1 * from NaExam where (Course =:Q1) order by Newid()");
// The declared escape character lets a pattern carry a literal percent sign or underscore, written
// with "!" in front.
const QString PracticeSelection::OneKeywordStatement =
    QStringLiteral("Select Top %1 * from NaExam where (Question Like :Q1 escape '!') order by Newid()");
const QString PracticeSelection::TwoKeywordsStatement = QStringLiteral(
    "Select Top %1 * from NaExam where (Question Like :Q1 escape '!') %2 (Question Like :Q2 escape '!') "
    "order by Newid()");

PracticeSelection::PracticeSelection(UseCaseContext context)
    : m_context(context), m_size(PracticeLength::forDepartment(context.module.Userdept))
{
    // The session's clock and its check read the length from the shared module, so it has to be
    // set before a practice starts.
    m_context.module.ExamDuration = m_size.minutes;
}

QStringList PracticeSelection::examTypes() const
{
    return PracticeLength::examTypes(m_context.module.Userdept);
}

QStringList PracticeSelection::courses(QString *failure)
{
    ClientDataSet &courses = *m_context.module.CDSNaCourse;
    QStringList names;
    if (!DataSetSteps::openWith(courses, CoursesStatement, {Trim(m_context.module.Userdept)}, failure))
        return names;
    for (courses.first(); !courses.eof(); courses.next())
        names << Trim(courses.text(QStringLiteral("ExamCourse")));
    courses.close();
    return names;
}

QString PracticeSelection::withCount(const QString &statement) const
{
    return statement.arg(m_size.items);
}

PracticeSelection::Result PracticeSelection::drawChosen(int year, const QString &course, const QString &type)
{
    // A year text that is no number arrives here as 0 and ends the draw without a message.
    if (course.isEmpty() || type.isEmpty() || year <= 0)
        return {Nothing, {}};
    const Result drawn = draw(withCount(ChosenStatement), {year, course, type}, DrawAttempts);
    if (drawn.step == Drawn) {
        m_context.module.ExamCourse = course;
        m_context.module.ExamType = QString::number(year) + QStringLiteral(" ") + type;
    }
    return drawn;
}

PracticeSelection::Result PracticeSelection::drawRandom(const QString &course)
{
    if (course.isEmpty())
        return {Refused, QStringLiteral("請選擇考試科目!")};
    const Result drawn = draw(withCount(RandomStatement), {course}, DrawAttempts);
    if (drawn.step == Drawn) {
        m_context.module.ExamCourse = course;
        m_context.module.ExamType = QStringLiteral("隨機選考");
    }
    return drawn;
}

PracticeSelection::Result PracticeSelection::drawByKeywords(const QString &first, const QString &second,
                                                            const QString &joiner)
{
    const QString one = Trim(first);
    const QString two = Trim(second);
    if (one.isEmpty() && two.isEmpty())
        return {Nothing, {}};
    // A second keyword alone would run nothing and go on with whatever an earlier draw left.
    if (one.isEmpty())
        return {Refused, QStringLiteral("請在第一個題目關鍵字欄輸入關鍵字!")};
    Result drawn;
    if (two.isEmpty()) {
        drawn = draw(withCount(OneKeywordStatement), {BankKeywordSearch::containing(one)}, 1);
    } else {
        const QString word = joiner == QLatin1String("Or") ? QStringLiteral("Or") : QStringLiteral("And");
        // The markers are filled in two rounds: withCount replaces %1, and this arg replaces the
        // %2 that is left. With 80 items and "Or" the text begins "Select Top 80" and joins the
        // two conditions with Or.
        drawn = draw(withCount(TwoKeywordsStatement).arg(word),
                     {BankKeywordSearch::containing(one), BankKeywordSearch::containing(two)}, 1);
    }
    if (drawn.step == Drawn) {
        m_context.module.ExamCourse = QStringLiteral("關鍵詞: ") + first + QStringLiteral("+") + second;
        m_context.module.ExamType = QStringLiteral("關鍵詞選考");
    }
    return drawn;
}

PracticeSelection::Result PracticeSelection::draw(const QString &statement, const QVariantList &params,
                                                  int attempts)
{
    ClientDataSet &bank = *m_context.module.CDSNaExam;
    QString failure;
    // Opening is all that is repeated. An empty result counts as an answer and returns at once,
    // and the keyword draws pass 1, so they are tried a single time.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!DataSetSteps::openWith(bank, statement, params, &failure))
            continue;
        if (bank.isEmpty()) {
            bank.close();
            return {NoItems, QStringLiteral("目前尚無試題可練習!")};
        }
        // On success the dataset stays open, because the session refuses to begin on a closed one.
        bank.first();
        // The count is that of the rows received, which can be below the number asked for. The
        // total takes the first row's score for all: 80 rows at 1.25 give 100.00.
        return {Drawn, PracticeLength::sizeMessage(bank.recordCount(), bank.number(QStringLiteral("score")))};
    }
    bank.close();
    return {Failed, failure};
}
