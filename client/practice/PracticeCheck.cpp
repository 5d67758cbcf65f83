#include "PracticeCheck.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "documents/PdfWriter.h"
#include "documents/RtfWriter.h"
#include "HandInScoring.h"
#include "PracticeFiles.h"
#include "settings/Settings.h"
#include "statements/PracticeStatements.h"
#include "text/NumberText.h"
#include "text/Trim.h"
#include "workstation/Workstation.h"

#include <QSet>

using namespace xumexam;

const QString PracticeCheck::ScoreRowsStatement = QLatin1String(statements::PracticeScoresOfUser);

QString PracticeCheck::resultText(double total, int right, int wrong)
{
    return QStringLiteral("成績核對如下: | 考試總分: ") + NumberText::twoDecimals(total) +
           QStringLiteral("\n\r") + QStringLiteral(" | 答對題數: ") + QString::number(right) +
           QStringLiteral(" 題 | 答錯題數: ") + QString::number(wrong) + QStringLiteral("  題| \n\r") +
           QStringLiteral(" 按下 OK 鍵後便會將核對後試卷Email送出!");
}

PracticeCheck::Result PracticeCheck::check(const Answers &answers,
                                           const std::function<QImage(int pictureId)> &picture)
{
    TCM1 &module = m_context.module;
    const WorkingFolder folder = m_context.settings.workingFolder();
    const QDateTime now = m_context.workstation.currentDateTime();
    Result result;
    const RichDocument seed = CheckedPracticePaper::seed(now);
    QString failure;
    // Nothing in the bank or the score table has been touched yet, so this early return leaves no
    // counter raised and checked still false.
    if (!RtfWriter::write(seed, folder.filePath(PracticeFiles::seed(module.UserID)), &failure)) {
        result.failure = QStringLiteral("Word 啟用出現問題!");
        return result;
    }
    // Stays true whatever fails from here on; a caller has to look at failure as well.
    result.checked = true;

    ClientDataSet &bank = *module.CDSNaExam;
    QStringList keys;
    QList<double> points;
    // The keys and points need a pass of their own: the counters raised in the second pass depend
    // on the verdicts, which exist only once the whole list is scored. Record numbers start at 1,
    // the lists at 0.
    for (int k = 1; k <= bank.recordCount(); ++k) {
        bank.setRecordNo(k);
        keys << bank.text(QStringLiteral("Answer"));
        points << bank.number(QStringLiteral("score"));
    }
    const HandInScoring::ChoiceScore score = HandInScoring::scoreChoices(keys, answers.answers, points);
    result.total = score.total;
    result.right = score.right;
    result.wrong = score.wrong;

    // Row by row by number: posting a row moves the cursor in the bank's after-post handler.
    QVector<CheckedPracticePaper::Item> items;
    for (int k = 0; k < bank.recordCount(); ++k) {
        bank.setRecordNo(k + 1);
        CheckedPracticePaper::Item item;
        item.id = bank.integer(QStringLiteral("id"));
        item.question = bank.text(QStringLiteral("Question"));
        item.choices = {bank.text(QStringLiteral("ChoiceA")), bank.text(QStringLiteral("ChoiceB")),
                        bank.text(QStringLiteral("ChoiceC")), bank.text(QStringLiteral("ChoiceD"))};
        item.key = Trim(bank.text(QStringLiteral("Answer")));
        // value() gives an empty text when there are fewer answers than rows, where at() would
        // reach past the end.
        item.answer = answers.answers.value(k);
        item.detail = bank.text(QStringLiteral("Ansdetail"));
        item.points = bank.number(QStringLiteral("score"));
        const int pictureId = bank.integer(QStringLiteral("isimage"));
        item.hasPicture = pictureId >= 1;
        if (item.hasPicture)
            item.picture = picture(pictureId);
        // Only "O" counts as right; a missing verdict is treated as wrong and raises Wrongn too.
        item.right = score.results.value(k) == QLatin1String("O");
        items << item;

        bank.edit();
        bank.setValue(QStringLiteral("usedN"), bank.integer(QStringLiteral("usedN")) + 1);
        if (!item.right)
            bank.setValue(QStringLiteral("Wrongn"), bank.integer(QStringLiteral("Wrongn")) + 1);
        // The posting stands first in the condition so that it runs for every row. With the
        // operands swapped, the rows after a first failure would no longer be posted.
        if (!DataSetSteps::postAndApply(bank, &failure) && result.failure.isEmpty())
            result.failure = failure.isEmpty() ? QStringLiteral("題庫使用次數無法寫入伺服器!") : failure;
    }
    bank.first();

    // As above, the call comes first, so the score row is attempted even when a counter could not
    // be written.
    if (!storeScoreRow(score.total, answers.examTime, &failure) && result.failure.isEmpty())
        result.failure = failure.isEmpty() ? QStringLiteral("成績無法寫入伺服器!") : failure;

    const CheckedPracticePaper::Header header{module.ExamYear, module.Userdept, module.ExamCourse,
                                              module.UserID,   module.UserName, answers.elapsed,
                                              answers.length};
    const RichDocument paper =
        CheckedPracticePaper::compose(header, items, score.total, score.right, score.wrong, seed);
    const bool richText = m_context.settings.wordVersionTakesRichText();
    // Name and writer follow the same flag, so rich text goes to ".doc" and PDF to ".pdf".
    const QString path = folder.filePath(PracticeFiles::checkedPaper(module.UserID, richText));
    const bool saved = richText ? RtfWriter::write(paper, path, &failure)
                                : PdfWriter::write(paper, QStringLiteral("澄嵐大學電腦國考模擬測驗考畢試卷"),
                                                   path, &failure);
    // paperPath is set only for a saved file; empty means there is no paper from this check.
    if (saved)
        result.paperPath = path;
    else if (result.failure.isEmpty())
        result.failure = QStringLiteral("Word 啟用出現問題!");
    result.resultText = resultText(score.total, score.right, score.wrong);
    return result;
}

int PracticeCheck::uniqueExamid(ClientDataSet &scores) const
{
    QSet<int> taken;
    for (scores.first(); !scores.eof(); scores.next())
        taken.insert(scores.integer(QStringLiteral("Examid")));
    // The mask clears the top bit, so the unsigned tick count fits a non-negative int: 4294967295
    // becomes 2147483647.
    int examid = int(m_context.workstation.tickCount() & 0x7fffffff);
    // Steps up to the first free number: with 500 and 501 taken, a start at 500 ends at 502. Going
    // on at 1 after the largest int avoids signed overflow.
    while (taken.contains(examid))
        examid = examid == 0x7fffffff ? 1 : examid + 1;
    return examid;
}

bool PracticeCheck::storeScoreRow(double total, int examTime, QString *failure)
{
    TCM1 &module = m_context.module;
    ClientDataSet &scores = *module.CDSExamScore;
    // Loads the student's existing rows as well, because uniqueExamid() needs them to see which
    // numbers are taken.
    if (!DataSetSteps::openWith(scores, ScoreRowsStatement, {Trim(module.UserID)}, failure))
        return false;
    // Has to come before append(), as the search moves the cursor through the rows.
    const int examid = uniqueExamid(scores);
    const QDateTime now = m_context.workstation.currentDateTime();
    scores.append();
    scores.setValue(QStringLiteral("Userid"), module.UserID);
    scores.setValue(QStringLiteral("Examid"), examid);
    scores.setValue(QStringLiteral("UserName"), module.UserName);
    scores.setValue(QStringLiteral("examyear"), module.ExamYear);
    scores.setValue(QStringLiteral("examsemester"), module.ExamSemester);
    scores.setValue(QStringLiteral("coursename"), module.ExamCourse);
    scores.setValue(QStringLiteral("examtype"), module.ExamType);
    scores.setValue(QStringLiteral("score"), total);
    scores.setValue(QStringLiteral("Combined"), 0);
    scores.setValue(QStringLiteral("examdate"), now);
    scores.setValue(QStringLiteral("ExamTime"), examTime);
    scores.setValue(QStringLiteral("CreateDate"), now);
    scores.setValue(QStringLiteral("ExamCategory"), 2);
    const bool stored = DataSetSteps::postAndApply(scores, failure);
    // Closed whether or not the row was stored; the outcome was taken before.
    scores.close();
    return stored;
}
