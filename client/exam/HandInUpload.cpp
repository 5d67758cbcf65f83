/*
 * Replaces a candidate's rows on the server with those of the handed-in paper, and repeats the
 * whole set until it goes through or the tries run out. upload() scores the paper, then
 * replaceAll() sends the choice, fill-in and essay rows and, last, the score row. The three detail
 * sets are emptied and refilled on each try, while the score row is edited in place, so a repeated
 * try does not add to the rows it finds. The data sets are the module's own and are shared with
 * the rest of the program.
 */
#include "HandInUpload.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/CheckingStatements.h"
#include "statements/ExamStatements.h"
#include "workstation/Workstation.h"

#include <QThread>

using namespace xumexam;

namespace {

// The data set open on the candidate's rows, all of them marked deleted: the new rows follow in
// the same change packet.
bool openForReplace(ClientDataSet &rows, const QString &command, const QVariantList &key)
{
    QString failure;
    if (!DataSetSteps::openWith(rows, command, key, &failure))
        return false;
    // Each deletion takes a row out of the set, so the loop goes back to the first one until none
    // is left. The caller must still call send() to pass the change on.
    while (!rows.isEmpty()) {
        rows.first();
        rows.deleteRecord();
    }
    return true;
}

bool send(ClientDataSet &rows)
{
    // The error text is dropped here; upload() answers with one general message of its own.
    QString failure;
    return DataSetSteps::apply(rows, &failure);
}

} // namespace

HandInUpload::HandInUpload(UseCaseContext context, std::function<void()> pause)
    : m_context(context), m_pause(pause ? std::move(pause) : [] { QThread::msleep(1000); })
{}

HandInUpload::Result HandInUpload::upload(HandInPaper *paper, HandInScoring::ChoiceScore *choice,
                                          HandInScoring::FillScore *fill,
                                          const std::function<bool(HandInPaper *)> &readKeys)
{
    // Writes into the caller's scores. A part the paper lacks gets an empty score, so no earlier
    // values remain.
    const auto score = [&] {
        *choice = paper->hasChoice
                      ? HandInScoring::scoreChoices(paper->keys(), paper->answers, paper->points())
                      : HandInScoring::ChoiceScore();
        *fill = paper->hasFill
                    ? HandInScoring::scoreFill(paper->fillKeys, paper->answerLines, paper->fillPoints)
                    : HandInScoring::FillScore();
    };
    // Scored before the first try, so the caller has scores even when the upload fails.
    score();
    for (int attempt = 1; attempt <= Tries; ++attempt) {
        // Scores made without the keys do not count, so a successful read is followed by a new
        // scoring. Once the flag is cleared, later tries do not read the keys again.
        if (paper->keysMissing && readKeys && readKeys(paper)) {
            paper->keysMissing = false;
            score();
        }
        // While keys are missing, nothing is sent and the try is used up. A failure in any part
        // makes the next try send all parts again.
        if (!paper->keysMissing && m_context.module.SQLConnection1->setConnected(true) &&
            replaceAll(*paper, *choice, *fill))
            return {Uploaded, {}};
        // No pause follows the last try: three tries would have two pauses.
        if (attempt < Tries)
            m_pause();
    }
    return {Failed, QStringLiteral("伺服器 - 成績上傳異常，請試務人員協助處理!")};
}

bool HandInUpload::replaceAll(const HandInPaper &paper, const HandInScoring::ChoiceScore &choice,
                              const HandInScoring::FillScore &fill)
{
    // A part the paper lacks counts as done. The first failure ends the chain, so the score row is
    // written only after all the parts before it went through.
    return (!paper.hasChoice || replaceChecks(paper, choice)) &&
           (!paper.hasFill || replaceFills(paper, fill)) && (!paper.hasEssay || replaceEssays(paper)) &&
           writeScore(paper, choice);
}

bool HandInUpload::replaceChecks(const HandInPaper &paper, const HandInScoring::ChoiceScore &choice)
{
    const TCM1 &module = m_context.module;
    ClientDataSet &rows = *module.CDSExamCheck;
    // The choice and fill-in rows take the user id as a number; the essay and score rows take it
    // as the module holds it.
    const int userid = module.UserID.toInt();
    if (!openForReplace(rows, QLatin1String(statements::ExamCheckOfCandidate), {module.Examid, userid}))
        return false;
    for (int i = 0; i < paper.items.size(); ++i) {
        const HandInPaper::Item &item = paper.items.at(i);
        rows.insert();
        rows.setValue(QStringLiteral("Userid"), userid);
        rows.setValue(QStringLiteral("UserName"), module.UserName);
        rows.setValue(QStringLiteral("Examid"), module.Examid);
        rows.setValue(QStringLiteral("ExamitemID"), item.id);
        rows.setValue(QStringLiteral("Answer"), item.key.trimmed());
        // value() gives an empty text when the list is shorter than the items, so an item without
        // an answer still gets its row.
        rows.setValue(QStringLiteral("StudAns"), paper.answers.value(i).trimmed());
        rows.setValue(QStringLiteral("Score"), item.points);
        rows.setValue(QStringLiteral("Result"), choice.results.value(i));
        rows.setValue(QStringLiteral("ExamDate"), module.Examdate);
        rows.setValue(QStringLiteral("ExamYear"), module.ExamYear);
        rows.setValue(QStringLiteral("ExamSemester"), module.ExamSemester);
        rows.post();
    }
    return send(rows);
}

bool HandInUpload::replaceFills(const HandInPaper &paper, const HandInScoring::FillScore &fill)
{
    const TCM1 &module = m_context.module;
    ClientDataSet &rows = *module.CDSExamFillAnswer;
    const int userid = module.UserID.toInt();
    if (!openForReplace(rows, QLatin1String(statements::ExamFillAnswerOfCandidate), {module.Examid, userid}))
        return false;
    // k is the blank's number from 1, the lists count from 0: blank 3 reads index 2. If it is
    // right and worth 2.5 points, its row stores 2.5, otherwise 0. The line itself is stored as
    // scoring prepared it, with "X" for an empty one.
    for (int k = 1; k <= fill.storedLines.size(); ++k) {
        rows.insert();
        rows.setValue(QStringLiteral("ExamYear"), module.ExamYear);
        rows.setValue(QStringLiteral("ExamSemester"), module.ExamSemester);
        rows.setValue(QStringLiteral("Userid"), userid);
        rows.setValue(QStringLiteral("examid"), module.Examid);
        rows.setValue(QStringLiteral("UserName"), module.UserName);
        rows.setValue(QStringLiteral("Answer"), fill.storedLines.at(k - 1));
        rows.setValue(QStringLiteral("score"), fill.right.value(k - 1) ? paper.fillPoints.value(k - 1) : 0.0);
        rows.setValue(QStringLiteral("idseq"), k);
        rows.setValue(QStringLiteral("CreateDate"), m_context.workstation.currentDateTime());
        rows.post();
    }
    return send(rows);
}

bool HandInUpload::replaceEssays(const HandInPaper &paper)
{
    const TCM1 &module = m_context.module;
    ClientDataSet &rows = *module.CDSExamAnsScore;
    if (!openForReplace(rows, QLatin1String(statements::ExamAnsScoreOfCandidate),
                        {module.Examid, module.UserID}))
        return false;
    // Each question gets a row, also one with an empty answer, and seqid keeps its number from 1.
    // The text goes as it stands, without trimming.
    for (int q = 1; q <= paper.essayAnswers.size(); ++q) {
        rows.insert();
        rows.setValue(QStringLiteral("ExamYear"), module.ExamYear);
        rows.setValue(QStringLiteral("ExamSemester"), module.ExamSemester);
        rows.setValue(QStringLiteral("Userid"), module.UserID);
        rows.setValue(QStringLiteral("Examid"), module.Examid);
        rows.setValue(QStringLiteral("UserName"), module.UserName);
        rows.setValue(QStringLiteral("QAns"), paper.essayAnswers.at(q - 1));
        rows.setValue(QStringLiteral("seqid"), q);
        rows.setValue(QStringLiteral("QCreateDate"), m_context.workstation.currentDateTime());
        rows.post();
    }
    return send(rows);
}

bool HandInUpload::writeScore(const HandInPaper &paper, const HandInScoring::ChoiceScore &choice)
{
    const TCM1 &module = m_context.module;
    ClientDataSet &rows = *module.CDSExamScore;
    QString failure;
    if (!DataSetSteps::openWith(rows, QLatin1String(statements::ExamScoreOfExamAndUser),
                                {module.Examid, module.UserID}, &failure))
        return false;
    // A row from an earlier upload is edited rather than added to, so sending once more keeps one
    // score row per exam and user.
    if (rows.isEmpty())
        rows.insert();
    else
        rows.edit();
    rows.setValue(QStringLiteral("Userid"), module.UserID);
    rows.setValue(QStringLiteral("Examid"), module.Examid);
    rows.setValue(QStringLiteral("UserName"), module.UserName);
    rows.setValue(QStringLiteral("examyear"), module.ExamYear);
    rows.setValue(QStringLiteral("examsemester"), module.ExamSemester);
    rows.setValue(QStringLiteral("coursename"), module.ExamCourse);
    // Either part that waits for a teacher is enough to mark the type.
    rows.setValue(QStringLiteral("examtype"),
                  HandInScoring::examType(paper.examType, paper.hasFill || paper.hasEssay));
    // Only the choice total goes here; points for blanks are stored on the fill-in rows.
    rows.setValue(QStringLiteral("score"), paper.hasChoice ? choice.total : 0.0);
    rows.setValue(QStringLiteral("ExamMinute"), paper.hasChoice ? paper.examMinute : 0);
    // These four are set to 0 on each upload, also when an existing row is edited.
    rows.setValue(QStringLiteral("FScore"), 0);
    rows.setValue(QStringLiteral("QScore"), 0);
    rows.setValue(QStringLiteral("TScore"), 0);
    rows.setValue(QStringLiteral("Combined"), 0);
    rows.setValue(QStringLiteral("examdate"), module.Examdate);
    // Rounded to minutes: 41 minutes 30 seconds is stored as 41, 41 minutes 31 seconds as 42.
    rows.setValue(QStringLiteral("ExamTime"),
                  HandInScoring::examTime(paper.elapsedMinutes, paper.elapsedSeconds));
    rows.setValue(QStringLiteral("CreateDate"), m_context.workstation.currentDateTime());
    rows.setValue(QStringLiteral("ExamCategory"), 1);
    return DataSetSteps::postAndApply(rows, &failure);
}
