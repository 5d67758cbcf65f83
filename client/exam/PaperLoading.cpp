/*
 * Copies dataset rows into an ExamPaper, whose lists run in parallel: one index means the same
 * item, blank or question in each. loadChoiceItems reads CDSExamitem as it stands, so
 * PaperLoad::loadPaper must have opened it before, while loadFillIn and loadEssays run their own
 * queries. Rows are read by number, not by moving a cursor.
 */
#include "PaperLoading.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/AuthoringStatements.h"

using xumexam::ClientDataSet;

namespace {

// Points are shown as the system shows numbers: "2", "2.5".
QString pointsText(const ClientDataSet &rows, int row, const QString &field)
{
    const QVariant value = rows.valueAt(row, rows.fieldIndex(field));
    return value.isNull() ? QStringLiteral("0") : QString::number(value.toDouble());
}

QString textAt(const ClientDataSet &rows, int row, const QString &field)
{
    return rows.valueAt(row, rows.fieldIndex(field)).toString();
}

} // namespace

// Empty fields become 0 or empty text. All four choices are added even when blank, so choices[2]
// is C for every item.
PaperItem PaperLoading::itemAt(const ClientDataSet &rows, int row)
{
    PaperItem item;
    item.id = rows.valueAt(row, rows.fieldIndex(QStringLiteral("id"))).toInt();
    item.key = textAt(rows, row, QStringLiteral("Answer"));
    item.points = rows.valueAt(row, rows.fieldIndex(QStringLiteral("score"))).toDouble();
    item.picture = rows.valueAt(row, rows.fieldIndex(QStringLiteral("isimage"))).toInt();
    item.question = textAt(rows, row, QStringLiteral("question"));
    for (const char *choice : {"choicea", "choiceb", "choicec", "choiced"})
        item.choices << textAt(rows, row, QString::fromLatin1(choice));
    return item;
}

int PaperLoading::loadChoiceItems(ExamPaper &paper, bool choicePart)
{
    TCM1 &module = m_context.module;
    const ClientDataSet &items = *module.CDSExamitem;
    // A dataset that is not open counts as a paper without items instead of an error.
    const int n = items.isActive() ? items.recordCount() : 0;
    // fill with a size also resizes, so entries left from a longer earlier paper go too. This
    // happens even without a choice part.
    for (QVector<int> *marks : {&module.ItemA, &module.ItemB, &module.ItemC, &module.ItemD})
        marks->fill(0, n);
    paper.TChoiceScore = QStringList(n, QString());
    // Without a choice part the paper's items, answers and marks stay as they were, and the row
    // count is still returned.
    if (!choicePart)
        return n;
    paper.QAns.clear();
    paper.Items.clear();
    for (int i = 0; i < n; ++i) {
        paper.Items << itemAt(items, i);
        paper.QAns << textAt(items, i, QStringLiteral("Answer"));
        paper.TChoiceScore[i] = pointsText(items, i, QStringLiteral("score"));
    }
    // Answers are looked up by item id, so any left over would show up again on an item with the
    // same id.
    paper.Answers.clear();
    paper.Marks.clear();
    return n;
}

PaperLoading::Result PaperLoading::loadFillIn(ExamPaper &paper)
{
    TCM1 &module = m_context.module;
    QString failure;
    ClientDataSet &passages = *module.CDSExamFillItem;
    if (!DataSetSteps::openWith(passages, QLatin1String(xumexam::statements::ExamFillitemOfExam),
                                {module.Examid}, &failure))
        return {ServerError, failure};
    // An exam without a passage row loads with an empty passage; only a failed query is an error.
    const QString text = passages.isEmpty() ? QString() : passages.text(QStringLiteral("FillQuestion"));
    ClientDataSet &blanks = *module.CDSExamFill;
    if (!DataSetSteps::openWith(blanks, QLatin1String(xumexam::statements::ExamFillOfExamByIdseq),
                                {module.Examid}, &failure))
        return {ServerError, failure};

    // Both queries have succeeded by here, so a failed load leaves the paper untouched. The new
    // lists are built on a copy and put in place by one assignment.
    ExamPaper loaded = paper;
    loaded.TFillAns.clear();
    loaded.TFillScore.clear();
    for (int k = 0; k < blanks.recordCount(); ++k) {
        loaded.TFillAns << textAt(blanks, k, QStringLiteral("FillAns"));
        loaded.TFillScore << pointsText(blanks, k, QStringLiteral("Score"));
    }
    loaded.AnsList = loaded.TFillAns;
    loaded.ScoreList = loaded.TFillScore;
    // These lists are sized from the copy after its new answer list is in, one empty entry for
    // each blank, so that an entry can be set by index.
    loaded.GetFillScoreList = QStringList(loaded.blankCount(), QString());
    loaded.SFillAns = QStringList(loaded.blankCount(), QString());
    loaded.FillLines = QStringList(loaded.blankCount(), QString());
    loaded.FillPassage = text;
    // collect passes this on as fillOpened, which tells the hand-in that the fill-in part was
    // loaded.
    loaded.FillCheck = true;
    paper = loaded;
    return {Loaded, {}};
}

PaperLoading::Result PaperLoading::loadEssays(ExamPaper &paper)
{
    TCM1 &module = m_context.module;
    QString failure;
    ClientDataSet &questions = *module.CDSExamAns;
    if (!DataSetSteps::openWith(questions, QLatin1String(xumexam::statements::ExamAnsOfExamByIdseq),
                                {module.Examid}, &failure))
        return {ServerError, failure};
    // Cleared only after the query succeeded, so a failure keeps the questions loaded before.
    paper.QItemList.clear();
    paper.QAnsScoreList.clear();
    for (int q = 0; q < questions.recordCount(); ++q) {
        paper.QItemList << textAt(questions, q, QStringLiteral("AnsQuiz"));
        paper.QAnsScoreList << pointsText(questions, q, QStringLiteral("AnsScore"));
    }
    // Earlier essay answers are dropped here: three questions give three empty answers. Loading
    // again in the middle of a session would therefore lose what was typed into this list.
    paper.QAnswerList = QStringList(paper.essayCount(), QString());
    paper.QFlag = 0;
    paper.AnsCheck = true;
    return {Loaded, {}};
}
