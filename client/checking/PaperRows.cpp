/*
 * Loads the stored rows of one student's paper, its choice, fill-in and essay answers and its
 * scores, and copies them into plain structures. Each loader opens datasets of the client module
 * with the paper's key values and returns false when an open fails, passing the failure pointer on
 * to the opening step. The datasets are working state that outlives a call: itemText reads what
 * openItems opened, and reopening or moving one affects whoever else reads it.
 */
#include "PaperRows.h"

#include "CheckMarks.h"
#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "HandInScoring.h"
#include "statements/AdminStatements.h"
#include "statements/AuthoringStatements.h"
#include "statements/CheckingStatements.h"
#include "text/Trim.h"

using namespace xumexam;

bool PaperRows::choiceRows(const PaperKey &paper, QVector<ChoiceRow> *rows, QString *failure)
{
    ClientDataSet &checks = *m_context.module.CDSExamCheck;
    if (!DataSetSteps::openWith(checks, QLatin1String(statements::ExamCheckOfPaper),
                                {paper.examid, paper.student.number(), paper.year, paper.semester}, failure))
        return false;
    // Cleared after the open has succeeded, so a failed call leaves the caller's earlier rows in
    // place.
    rows->clear();
    for (checks.first(); !checks.eof(); checks.next())
        rows->append(
            {checks.integer(QStringLiteral("ExamitemID")), Trim(checks.text(QStringLiteral("Answer"))),
             Trim(checks.text(QStringLiteral("StudAns"))), Trim(checks.text(QStringLiteral("Result"))),
             checks.value(QStringLiteral("ExamDate")).toDateTime()});
    return true;
}

// Opens the items of the whole exam and leaves the dataset open, so that itemText can look up one
// after another without a new query.
bool PaperRows::openItems(int examid, QString *failure)
{
    return DataSetSteps::openWith(*m_context.module.CDSExamitem, QLatin1String(statements::ExamitemOfExam),
                                  {examid}, failure);
}

QStringList PaperRows::itemText(int itemId) const
{
    ClientDataSet &items = *m_context.module.CDSExamitem;
    // Needs openItems to have run: an inactive dataset or an unknown id gives an empty list.
    // Although the method is const, locate moves the dataset's current row.
    if (!items.isActive() || !items.locate(QStringLiteral("id"), {itemId}))
        return {};
    QStringList lines{QStringLiteral("試題編號: %1").arg(itemId),
                      QStringLiteral("題目 ") + items.text(QStringLiteral("question")),
                      QStringLiteral("A.") + Trim(items.text(QStringLiteral("choicea"))),
                      QStringLiteral("B.") + Trim(items.text(QStringLiteral("choiceb"))),
                      QStringLiteral("C.") + Trim(items.text(QStringLiteral("choicec"))),
                      QStringLiteral("D.") + Trim(items.text(QStringLiteral("choiced"))),
                      QStringLiteral("答案") + Trim(items.text(QStringLiteral("Answer")))};
    const int picture = items.integer(QStringLiteral("isimage"));
    // The number goes on a line of its own, a form that showPicture can parse when the line is
    // selected.
    if (picture > 0)
        lines << QStringLiteral("### 本試題有圖片資料 ###") << QString::number(picture);
    return lines;
}

bool PaperRows::fillView(const PaperKey &paper, bool teacher, FillView *view, QString *failure)
{
    const TCM1 &module = m_context.module;
    ClientDataSet &lines = *module.CDSExamFillAnswer;
    ClientDataSet &keys = *module.CDSExamFill;
    ClientDataSet &question = *module.CDSExamFillItem;
    // The opens run in this order and stop at the first failure. The view is reset after the third
    // has succeeded, so a failed call does not disturb it.
    if (!DataSetSteps::openWith(lines, QLatin1String(statements::ExamFillAnswerOfPaperByIdseq),
                                {paper.examid, paper.student.number(), paper.year, paper.semester},
                                failure) ||
        !DataSetSteps::openWith(keys, QLatin1String(statements::ExamFillOfExamAndTermByIdseq),
                                {paper.examid, paper.year, paper.semester}, failure) ||
        !DataSetSteps::openWith(question, QLatin1String(statements::ExamFillItemOfExamAndTerm),
                                {paper.examid, paper.year, paper.semester}, failure))
        return false;
    *view = FillView();
    // The question text is taken when there is exactly one record; with none or several it stays
    // empty.
    if (question.recordCount() == 1) {
        question.first();
        view->question = question.text(QStringLiteral("FillQuestion"));
    }
    // The keys are read before the student's lines, because the marking below looks up the key
    // line at the same position.
    for (keys.first(); !keys.eof(); keys.next()) {
        view->keyLines << CheckMarks::keyLine(keys.recordNo(), Trim(keys.text(QStringLiteral("FillAns"))));
        view->blankPoints << keys.number(QStringLiteral("Score"));
    }
    for (lines.first(); !lines.eof(); lines.next()) {
        const double points = lines.number(QStringLiteral("score"));
        const QString line = Trim(lines.text(QStringLiteral("Answer")));
        // Lines and keys are paired by position, not by an id: record 3 is compared with
        // keyLines.at(2). Both statements must therefore return the blanks in the same order.
        const int k = lines.recordNo();
        view->studentLines << line;
        view->points << HandInScoring::shortest(points);
        view->total += points;
        if (k <= view->keyLines.size()) {
            // The O or X comes from comparing the texts now, while the points are the stored ones,
            // so a mark and its points are independent of each other. The teacher sees the points
            // in brackets, and a star on wrong lines; others see the bare letter.
            const bool right = CheckMarks::fillRight(line, view->keyLines.at(k - 1));
            const QString shown = HandInScoring::shortest(points);
            view->marks << (teacher ? (right ? QStringLiteral("O(%1)") : QStringLiteral("X*(%1)")).arg(shown)
                                    : (right ? QStringLiteral("O") : QStringLiteral("X")));
        } else {
            // A line beyond the last key gets an empty mark, which keeps marks the same length as
            // studentLines and points.
            view->marks << QString();
        }
    }
    // Without any student line the key lines are withheld from the view; the question and the
    // points per blank stay.
    if (view->studentLines.isEmpty())
        view->keyLines.clear();
    return true;
}

QString PaperRows::essayAnswersStatement()
{
    return QLatin1String(statements::ExamAnsScoreOfPaper);
}

bool PaperRows::essayView(const PaperKey &paper, EssayView *view, QString *failure)
{
    const TCM1 &module = m_context.module;
    ClientDataSet &items = *module.CDSExamAns;
    ClientDataSet &answers = *module.CDSExamAnsScore;
    // The questions depend on the exam alone, the answers on the whole paper. The student is
    // passed as text here, where the choice and fill-in loaders pass a number.
    if (!DataSetSteps::openWith(items, QLatin1String(statements::ExamAnsOfCheckedExam), {paper.examid},
                                failure) ||
        !DataSetSteps::openWith(answers, essayAnswersStatement(),
                                {paper.examid, paper.student.text, paper.year, paper.semester}, failure))
        return false;
    *view = EssayView();
    // Questions and answers are copied as two separate lists, each entry with its own sequence
    // number; they are not paired here, and their lengths may differ.
    for (items.first(); !items.eof(); items.next())
        view->items.append({items.integer(QStringLiteral("idseq")), items.text(QStringLiteral("AnsQuiz")),
                            items.integer(QStringLiteral("AnsScore"))});
    for (answers.first(); !answers.eof(); answers.next()) {
        // A null means no points are stored and shows as an empty string, distinct from a stored
        // 0. It adds nothing to the total, since a null converts to 0.
        const QVariant points = answers.value(QStringLiteral("Qscore"));
        view->answers.append({answers.integer(QStringLiteral("seqid")), answers.text(QStringLiteral("QAns")),
                              points.isNull() ? QString() : HandInScoring::shortest(points.toDouble())});
        view->total += points.toDouble();
    }
    // The loops leave both datasets past their last row; going back to the first gives later
    // readers a current row.
    items.first();
    answers.first();
    return true;
}

bool PaperRows::scores(const PaperKey &paper, Scores *scores, QString *failure)
{
    ClientDataSet &rows = *m_context.module.CDSExamScore;
    if (!DataSetSteps::openWith(rows, QLatin1String(statements::ExamScoreOfPaper),
                                {paper.examid, paper.student.text, paper.year, paper.semester}, failure))
        return false;
    *scores = Scores();
    // A paper without a score row is not a failure: the result is true with default Scores. The
    // leading true set below is what tells a found row apart.
    if (rows.isEmpty())
        return true;
    rows.first();
    *scores = {true, rows.number(QStringLiteral("score")), rows.number(QStringLiteral("FScore")),
               rows.number(QStringLiteral("QScore"))};
    return true;
}

bool PaperRows::showPicture(const QString &selected)
{
    bool ok = false;
    // The whole trimmed text must be a number: "12" passes, "12 a" does not, and then nothing is
    // changed or opened.
    const int id = Trim(selected).toInt(&ok);
    if (!ok)
        return false;
    // Set before the open, so it holds the new id even when no picture is found.
    m_context.module.Showimgid = id;
    // The message stays local, so the caller learns just true or false. Success takes exactly one
    // record, and the dataset stays open on it for display.
    QString failure;
    return DataSetSteps::openWith(*m_context.module.CDSExamImage, QLatin1String(statements::ExamimageById),
                                  {id}, &failure) &&
           m_context.module.CDSExamImage->recordCount() == 1;
}
