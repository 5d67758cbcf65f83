/*
 * Edits an exam's fill-in answer key in two parallel in-memory lists and writes it, with its
 * passage, to the server on save. Opening loads the stored rows into the lists, storing a blank
 * changes the lists and the total text, and saving rebuilds the stored key from them. The total
 * text also serves as state: while it is empty there is no key, saving is refused and leaving does
 * not touch the session's ScoreF. The session's Examid selects the rows throughout, so it must be
 * set before opening and stay the same until the save.
 */
#include "FillItems.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "FieldWidths.h"
#include "statements/AuthoringStatements.h"
#include "text/NumberText.h"
#include "text/Trim.h"
#include "workstation/Workstation.h"

#include <QLocale>

using namespace xumexam;

namespace {

// Blanks are numbered 1 to 100 while the lists are indexed from 0, so this check has to precede
// each use of blank - 1 on a number from outside.
bool validBlank(int blank)
{
    return blank >= 1 && blank <= FillItems::Blanks;
}

} // namespace

FillItems::FillItems(UseCaseContext context) : m_context(context)
{
    // Both lists get their full length here and entries are later cleared in place, never removed,
    // so an index from 0 to 99 stays valid.
    for (int i = 0; i < Blanks; ++i) {
        AnsList << QString();
        ScoreList << QString();
    }
}

FillItems::Opened FillItems::open(QString *failure)
{
    TCM1 &module = m_context.module;
    Opened opened;
    // Clearing before the queries means a failed open leaves an empty key, not the one of the exam
    // edited before.
    for (int i = 0; i < Blanks; ++i) {
        AnsList[i].clear();
        ScoreList[i].clear();
    }
    m_totalText.clear();
    ClientDataSet &key = *module.CDSExamFill;
    ClientDataSet &passage = *module.CDSExamFillItem;
    if (!DataSetSteps::openWith(key, QLatin1String(statements::ExamFillOfExamByIdseqAsc), {module.Examid},
                                failure) ||
        !DataSetSteps::openWith(passage, QLatin1String(statements::ExamFillitemOfEditedExam), {module.Examid},
                                failure))
        return opened;
    if (!passage.isEmpty()) {
        opened.found = true;
        opened.passage = passage.text(QStringLiteral("FillQuestion"));
    }
    double sum = 0;
    for (key.first(); !key.eof(); key.next()) {
        const int blank = key.integer(QStringLiteral("idseq"));
        const QString answer = Trim(key.text(QStringLiteral("FillAns")));
        // A row numbered 0 or 101 would index outside the lists, and one without an answer does
        // not count as a key; neither adds to the sum.
        if (!validBlank(blank) || answer.isEmpty())
            continue;
        AnsList[blank - 1] = answer;
        // The shortest form that reads back as the same double is used, so 2.5 shows as "2.5"
        // without trailing digits.
        ScoreList[blank - 1] =
            QString::number(key.number(QStringLiteral("Score")), 'g', QLocale::FloatingPointShortest);
        sum += key.number(QStringLiteral("Score"));
        opened.hasKey = true;
    }
    // Without a usable key row, ScoreF keeps its earlier value. With one it receives the unrounded
    // sum, while the text holds two decimals.
    if (opened.hasKey) {
        m_totalText = NumberText::twoDecimals(sum);
        module.ScoreF = sum;
    }
    return opened;
}

QString FillItems::infoLine() const
{
    return QStringLiteral("試卷編號: %1  科目: %2  格式: 填充題")
        .arg(m_context.module.Examid)
        .arg(Trim(m_context.module.CDSXumexamid->text(QStringLiteral("coursename"))));
}

QString FillItems::entry(int blank) const
{
    if (!validBlank(blank) || AnsList.at(blank - 1).isEmpty())
        return {};
    // The answer and points are filled in by one two-argument call, so an answer that itself
    // contains "%3" is shown as typed. Blank 3 with "water" and "2.5" gives "(3) water [2.5]".
    return QStringLiteral("(%1) %2 [%3]").arg(blank).arg(AnsList.at(blank - 1), ScoreList.at(blank - 1));
}

QString FillItems::answer(int blank) const
{
    return validBlank(blank) ? AnsList.at(blank - 1) : QString();
}

QString FillItems::points(int blank) const
{
    return validBlank(blank) ? ScoreList.at(blank - 1) : QString();
}

// The flag separates a key worth zero from no key at all: a single blank with "0" points still
// yields a total text, so it can be saved, whereas no points leave the text empty.
void FillItems::recomputeTotal()
{
    double sum = 0;
    bool any = false;
    for (const QString &points : ScoreList) {
        if (!points.isEmpty()) {
            sum += points.toDouble();
            any = true;
        }
    }
    m_totalText = any ? NumberText::twoDecimals(sum) : QString();
}

FillItems::Result FillItems::store(int blank, const QString &answer, const QString &points)
{
    Result result;
    result.step = Nothing;
    if (!validBlank(blank))
        return result;
    result.step = Refused;
    result.nextBlank = blank;
    const QString typedAnswer = Trim(answer);
    const QString typedPoints = Trim(points);
    // The length is tested first, so an answer of 51 characters is refused with the blank's
    // earlier answer and points left intact.
    if (typedAnswer.size() > LongestAnswer) {
        result.message = QStringLiteral("該題答案太長，建議改為問答題!");
        return result;
    }
    // Leaving either box empty is how a blank is taken out of the key. The step is still Refused
    // and the same blank stays current, although the lists have changed.
    if (typedAnswer.isEmpty() || typedPoints.isEmpty()) {
        AnsList[blank - 1].clear();
        ScoreList[blank - 1].clear();
        // The cleared blank no longer counts in the total handed back to the exam-setting page.
        recomputeTotal();
        result.message = QStringLiteral("填入資料不足!");
        return result;
    }
    bool isNumber = false;
    // The conversion serves as a check; the typed text itself is kept, so "2.50" is listed as
    // "2.50".
    typedPoints.toDouble(&isNumber);
    if (!isNumber) {
        result.message = QStringLiteral("第 %1 格的配分「%2」不是數字!").arg(blank).arg(typedPoints);
        return result;
    }
    AnsList[blank - 1] = typedAnswer;
    ScoreList[blank - 1] = typedPoints;
    recomputeTotal();
    result.step = Done;
    // Moves on to the following blank, but stays at 100 after the last one.
    result.nextBlank = blank < Blanks ? blank + 1 : blank;
    return result;
}

FillItems::Result FillItems::save(const QString &passageText)
{
    TCM1 &module = m_context.module;
    Result result;
    result.step = Refused;
    // An empty total means no blank holds a key, so a stored key cannot be replaced by nothing.
    // The length check below likewise comes before any row is deleted.
    if (m_totalText.isEmpty()) {
        result.message = QStringLiteral("填充題總分未有");
        return result;
    }
    result.message =
        FieldWidths::overLong(QStringLiteral("ExamFillItem"),
                              {{QStringLiteral("FillQuestion"), QStringLiteral("填充題題目"), passageText}});
    if (!result.message.isEmpty())
        return result;
    const QDateTime now = m_context.workstation.currentDateTime();
    ClientDataSet &key = *module.CDSExamFill;
    if (!DataSetSteps::openWith(key, QLatin1String(statements::ExamFillOfExam), {module.Examid},
                                &result.message))
        return result;
    // The deletions stay in the local change log and go to the server together with the new rows
    // in the single apply after the loop.
    while (!key.isEmpty()) {
        key.first();
        key.deleteRecord();
    }
    // Empty blanks get no row, but idseq keeps the blank's own number: with blanks 1 and 3 filled,
    // the rows carry 1 and 3 and reopen in the same places.
    for (int blank = 1; blank <= Blanks; ++blank) {
        if (AnsList.at(blank - 1).isEmpty())
            continue;
        key.append();
        key.setValue(QStringLiteral("ExamYear"), module.ExamYear);
        key.setValue(QStringLiteral("ExamSemester"), module.ExamSemester);
        key.setValue(QStringLiteral("examid"), module.Examid);
        key.setValue(QStringLiteral("FillAns"), AnsList.at(blank - 1));
        key.setValue(QStringLiteral("Score"), ScoreList.at(blank - 1).toDouble());
        key.setValue(QStringLiteral("idseq"), blank);
        key.setValue(QStringLiteral("CreateDate"), now);
        if (!key.post()) {
            result.message = key.lastError();
            // Drops the logged deletions and the rows added so far; otherwise leave() would find
            // pending changes and send a half-built key.
            key.cancelUpdates();
            return result;
        }
    }
    // The key is stored before the passage is touched. If the passage then fails, saving again is
    // enough, because the key is replaced as a whole each time.
    if (!DataSetSteps::apply(key, &result.message))
        return result;

    ClientDataSet &passage = *module.CDSExamFillItem;
    if (!DataSetSteps::openWith(passage, QLatin1String(statements::ExamFillitemOfExam), {module.Examid},
                                &result.message))
        return result;
    // An existing passage row is updated in place, so repeated saves do not add further rows for
    // the exam.
    if (passage.isEmpty())
        passage.append();
    else
        passage.edit();
    passage.setValue(QStringLiteral("ExamYear"), module.ExamYear);
    passage.setValue(QStringLiteral("ExamSemester"), module.ExamSemester);
    passage.setValue(QStringLiteral("Examid"), module.Examid);
    passage.setValue(QStringLiteral("FillQuestion"), passageText);
    passage.setValue(QStringLiteral("ExamCreator"), Trim(module.UserID).toInt());
    passage.setValue(QStringLiteral("CreateDate"), now);
    if (!DataSetSteps::postAndApply(passage, &result.message))
        return result;
    result.step = Done;
    result.message = QStringLiteral("資料已存檔更新!");
    return result;
}

void FillItems::leave()
{
    TCM1 &module = m_context.module;
    // ScoreF takes the displayed two-decimal value here, so a sum of 3.333 is handed back as 3.33.
    if (!m_totalText.isEmpty())
        module.ScoreF = m_totalText.toDouble();
    for (ClientDataSet *dataSet : {module.CDSExamFill, module.CDSExamFillItem}) {
        QString failure;
        if (dataSet->isActive() && dataSet->changeCount() > 0)
            DataSetSteps::apply(*dataSet, &failure);
        dataSet->close();
    }
}
