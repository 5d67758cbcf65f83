/*
 * Keeps the essay questions of one exam in two fixed lists in memory and moves them to and from
 * the database as a whole. open fills the lists from the stored rows, store changes one entry, and
 * save replaces the stored rows with the written entries. The overview text is rebuilt after open
 * and store, and save also uses it to tell whether there is anything to write. The exam is the
 * session's Examid, so that must be set before open or save.
 */
#include "EssayItems.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/AuthoringStatements.h"
#include "text/NumberText.h"
#include "text/Trim.h"
#include "workstation/Workstation.h"

#include <QLocale>

using namespace xumexam;

namespace {

bool validQuestion(int n)
{
    return n >= 1 && n <= EssayItems::Questions;
}

} // namespace

EssayItems::EssayItems(UseCaseContext context) : m_context(context)
{
    // Both lists get their full length once and keep it, so n - 1 is a valid index for any n that
    // validQuestion accepts.
    for (int i = 0; i < Questions; ++i) {
        QuestionList << QString();
        ScoreList << QString();
    }
}

EssayItems::Opened EssayItems::open(QString *failure)
{
    TCM1 &module = m_context.module;
    Opened opened;
    // Emptied before the query, so that a failed open does not leave another exam's questions in
    // the editor.
    for (int i = 0; i < Questions; ++i) {
        QuestionList[i].clear();
        ScoreList[i].clear();
    }
    m_overview.clear();
    ClientDataSet &questions = *module.CDSExamAns;
    if (!DataSetSteps::openWith(questions, QLatin1String(statements::ExamAnsOfEditedExamByIdseq),
                                {module.Examid}, failure)) {
        opened.status = status();
        return opened;
    }
    double sum = 0;
    int j = 0;
    // Entries are filled by position, not by idseq: rows stored as 1, 3 and 4 become questions 1,
    // 2 and 3. Rows beyond the fiftieth are not read.
    for (questions.first(); !questions.eof() && j < Questions; questions.next(), ++j) {
        QuestionList[j] = questions.text(QStringLiteral("AnsQuiz"));
        ScoreList[j] = QString::number(questions.integer(QStringLiteral("AnsScore")));
        sum += questions.integer(QStringLiteral("AnsScore"));
    }
    opened.count = j;
    rebuildOverview(true);
    // Without rows the session's ScoreA keeps its former value.
    if (j == 0) {
        opened.status = status();
        return opened;
    }
    opened.status = QStringLiteral("已編製問答題數 %1 題  總分: %2")
                        .arg(j)
                        .arg(QString::number(sum, 'g', QLocale::FloatingPointShortest));
    module.ScoreA = sum;
    return opened;
}

QString EssayItems::infoLine() const
{
    return QStringLiteral("試卷編號: %1  科目: %2  格式: 問答題")
        .arg(m_context.module.Examid)
        .arg(Trim(m_context.module.CDSXumexamid->text(QStringLiteral("coursename"))));
}

QString EssayItems::question(int n) const
{
    return validQuestion(n) ? QuestionList.at(n - 1) : QString();
}

QString EssayItems::points(int n) const
{
    return validQuestion(n) ? ScoreList.at(n - 1) : QString();
}

bool EssayItems::written(int n) const
{
    // Points decide, not the question text: a question with "0" points and no text counts as
    // written.
    return validQuestion(n) && !ScoreList.at(n - 1).isEmpty();
}

int EssayItems::writtenCount() const
{
    int count = 0;
    for (int n = 1; n <= Questions; ++n)
        count += written(n) ? 1 : 0;
    return count;
}

QString EssayItems::totalText() const
{
    double sum = 0;
    for (const QString &points : ScoreList)
        sum += points.isEmpty() ? 0 : points.toDouble();
    return NumberText::twoDecimals(sum);
}

QString EssayItems::status() const
{
    return QStringLiteral("已編製問答題數 %1 題").arg(writtenCount());
}

void EssayItems::rebuildOverview(bool loaded)
{
    QStringList lines;
    for (int p = 1; p <= Questions; ++p) {
        // Questions without points are skipped but the others keep their own numbers, so the
        // overview can show gaps.
        if (!written(p))
            continue;
        lines << QString() << QStringLiteral("(%1) ").arg(p) + QuestionList.at(p - 1)
              << QStringLiteral("配分: ") + ScoreList.at(p - 1) + (loaded ? QString() : QStringLiteral(" 分"))
              << QString();
    }
    m_overview = lines.join(QLatin1Char('\n'));
}

int EssayItems::next(int current) const
{
    // From 0 this asks for question 1. From question 50 it asks for 51, which written rejects, so
    // the answer is 0.
    const int n = current < 1 ? 1 : current + 1;
    return written(n) ? n : 0;
}

int EssayItems::prior(int current)
{
    return current > 1 ? current - 1 : 0;
}

EssayItems::Result EssayItems::store(int n, const QString &text, const QString &points,
                                     const QString &totalBox)
{
    Result result;
    result.step = Nothing;
    if (!validQuestion(n))
        return result;
    // Refused is set ahead of the checks, so the early returns below carry it, and nextQuestion
    // keeps the editor on the same question.
    result.step = Refused;
    result.nextQuestion = n;
    const QString typedPoints = Trim(points);
    // The total box is only tested for being filled in; its value is not used here.
    if (Trim(totalBox).isEmpty() || typedPoints.isEmpty()) {
        result.message = QStringLiteral("配分填寫不完整!");
        return result;
    }
    bool isNumber = false;
    // "2.5" and "-1" are refused, while "010" is accepted and kept as "10".
    const int whole = typedPoints.toInt(&isNumber);
    if (!isNumber || whole < 0) {
        result.message = QStringLiteral("第 %1 題的配分「%2」不是整數!").arg(n).arg(typedPoints);
        return result;
    }
    QuestionList[n - 1] = text;
    ScoreList[n - 1] = QString::number(whole);
    rebuildOverview(false);
    result.step = Done;
    // Question 50 has no successor, so the editor stays on it.
    result.nextQuestion = n < Questions ? n + 1 : n;
    return result;
}

EssayItems::Result EssayItems::save()
{
    TCM1 &module = m_context.module;
    Result result;
    result.step = Nothing;
    // The overview is empty exactly when no question is written. Saving then does nothing, and the
    // stored questions stay as they are.
    if (m_overview.isEmpty())
        return result;
    result.step = Refused;
    ClientDataSet &questions = *module.CDSExamAns;
    if (!DataSetSteps::openWith(questions, QLatin1String(statements::ExamAnsOfExam), {module.Examid},
                                &result.message))
        return result;
    // Each deletion shortens the set, so taking the first row until none is left reaches them all.
    // The deletions go out with the new rows in the apply below.
    while (!questions.isEmpty()) {
        questions.first();
        questions.deleteRecord();
    }
    // Read once, so that the rows of one save share the same creation time.
    const QDateTime now = m_context.workstation.currentDateTime();
    for (int p = 1; p <= Questions; ++p) {
        if (!written(p))
            continue;
        questions.append();
        questions.setValue(QStringLiteral("examid"), module.Examid);
        // The row keeps the number it had in the editor, gaps included; the next open closes them
        // up.
        questions.setValue(QStringLiteral("idseq"), p);
        questions.setValue(QStringLiteral("AnsQuiz"), QuestionList.at(p - 1));
        questions.setValue(QStringLiteral("AnsScore"), ScoreList.at(p - 1).toInt());
        questions.setValue(QStringLiteral("Creatorid"), Trim(module.UserID).toInt());
        questions.setValue(QStringLiteral("CreateDate"), now);
        if (!questions.post()) {
            result.message = questions.lastError();
            // The pending deletions are dropped along with the rows already added, so a later
            // apply cannot send half of this change.
            questions.cancelUpdates();
            return result;
        }
    }
    if (!DataSetSteps::apply(questions, &result.message))
        return result;
    result.step = Done;
    result.message = QStringLiteral("資料已存檔更新!");
    return result;
}

void EssayItems::leave(const QString &totalBox)
{
    // An empty box leaves ScoreA alone. A text that is not a number converts to 0 and sets it to
    // that.
    if (!Trim(totalBox).isEmpty())
        m_context.module.ScoreA = Trim(totalBox).toDouble();
    m_context.module.CDSExamAns->close();
}
