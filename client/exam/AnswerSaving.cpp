/*
 * Takes each answer from the exam pages and spreads it to the paper in memory, the server backup
 * and a file. The paper is updated first, because the files are written from its full lists and
 * not from the single answer. Running files go to the working folder alone through writeLocal();
 * timed files, Quiz.txt and the hand-in's file go through writeWithCopies(). The backup and
 * click-log members live as long as this object, so one object has to serve the whole attempt.
 */
#include "AnswerSaving.h"

#include "AnswerFiles.h"
#include "ClientModuleUnit1.h"
#include "CopyDrives.h"
#include "FillAnswerLine.h"
#include "ServerTime.h"
#include "settings/Settings.h"
#include "ShortTimeouts.h"
#include "text/TextFile.h"
#include "text/TextLines.h"
#include "workstation/Workstation.h"

using namespace xumexam;

namespace {

constexpr int kLongestFillAnswer = 50;

} // namespace

void AnswerSaving::choose(ExamPaper &paper, int position, const QString &letter)
{
    // An answer the paper does not accept reaches neither the backup nor the file.
    if (!paper.setAnswerAt(position, letter))
        return;
    m_backup.choice(position, int(paper.Items.size()), paper.Items.at(position).id, letter);
    const TCM1 &module = m_context.module;
    writeLocal(AnswerFiles::choiceName(module.UserID),
               AnswerFiles::choiceLines(module, module.ExamCourse, module.ExamType, paper.answersInOrder(),
                                        m_context.workstation.currentDateTime()));
}

AnswerSaving::FilledBlank AnswerSaving::fill(ExamPaper &paper, int blank, const QString &text)
{
    FilledBlank filled;
    // Blanks count from 1; outside the paper nothing is stored, and the returned line and message
    // are both empty.
    if (blank < 1 || blank > paper.SFillAns.size())
        return filled;
    paper.SFillAns[blank - 1] = text;
    m_backup.fill(blank, text);
    // 50 characters pass without a message and 51 bring one up; the full text has already been
    // stored and backed up.
    if (text.size() > kLongestFillAnswer)
        filled.message = QStringLiteral("目前字數 ") + QString::number(text.size()) +
                         QStringLiteral(" 已超過50字限制，敬請簡答!");
    filled.line = FillAnswerLine::compose(blank, text);
    // FillLines is checked separately because it may be shorter than SFillAns.
    if (blank <= paper.FillLines.size())
        paper.FillLines[blank - 1] = filled.line;
    writeFillFile(paper.FillLines);
    return filled;
}

void AnswerSaving::writeFillFile(const QStringList &answerLines)
{
    const TCM1 &module = m_context.module;
    writeLocal(AnswerFiles::fillName(module.UserID),
               AnswerFiles::fillLines(module, answerLines, m_context.workstation.currentDateTime()));
}

void AnswerSaving::leaveEssay(const ExamPaper &paper)
{
    // QFlag counts from 0 and the backup from 1, so question 0 is stored as 1. An index outside
    // the list, such as -1, means there is nothing to back up.
    if (paper.QFlag >= 0 && paper.QFlag < paper.QAnswerList.size())
        m_backup.essay(paper.QFlag + 1, paper.QAnswerList.at(paper.QFlag));
}

void AnswerSaving::writeTimedFillFile(const QStringList &answerLines)
{
    const TCM1 &module = m_context.module;
    // The name carries the server's time, while the time inside the file is the workstation's.
    writeWithCopies(
        AnswerFiles::timedFillName(module.UserID, serverTimeOfDay()),
        AnswerFiles::timedFillLines(module, answerLines, m_context.workstation.currentDateTime()));
}

void AnswerSaving::writeTimedQuizFile(const QString &overview)
{
    const TCM1 &module = m_context.module;
    writeWithCopies(AnswerFiles::timedQuizName(module.UserID, serverTimeOfDay()),
                    AnswerFiles::timedQuizLines(module, overview, m_context.workstation.currentDateTime()));
}

void AnswerSaving::writeQuizFile(const QString &overview)
{
    const TCM1 &module = m_context.module;
    writeWithCopies(AnswerFiles::quizName(module.UserID),
                    AnswerFiles::quizLines(module, overview, m_context.workstation.currentDateTime()));
}

void AnswerSaving::leaveItem(int itemId, const QString &key, const QString &answer)
{
    m_clicks.leave(itemId, key, answer);
}

void AnswerSaving::restartItem()
{
    m_clicks.restart();
}

void AnswerSaving::tick()
{
    // AnswerBackup has no timer of its own, so the longest wait for choices holds only while this
    // is called regularly.
    m_backup.tick();
}

void AnswerSaving::handIn(const ExamPaper &paper)
{
    TCM1 &module = m_context.module;
    // The result is not used: the closing file below is written whether or not the server took the
    // rows.
    m_backup.sendPending();
    // The click log is opened by AttemptStart for candidates only, so it may be inactive here.
    if (module.CDSExamClick->isActive() && module.CDSExamClick->changeCount() > 0) {
        const ShortTimeouts quick(m_context);
        // Rows the server did not take stay in the change log for a repeated hand-in.
        module.CDSExamClick->applyUpdates(0);
    }
    writeWithCopies(AnswerFiles::choiceEndName(module.UserID),
                    AnswerFiles::choiceLines(module, module.ExamCourse, module.ExamType,
                                             paper.answersInOrder(),
                                             m_context.workstation.currentDateTime()));
}

QByteArray AnswerSaving::fileBytes(const QStringList &lines) const
{
    // Every answer file gets its encoding and line ends here, matching the CR LF that
    // choiceLines() puts inside its full lines.
    return TextFile::utf8WithByteOrderMark(TextLines::join(lines, LineEnding::CrLf));
}

void AnswerSaving::writeLocal(const QString &name, const QStringList &lines)
{
    const QString path = m_context.settings.workingFolder().filePath(name);
    if (!path.isEmpty())
        TextFile::writeBytes(path, fileBytes(lines));
}

void AnswerSaving::writeWithCopies(const QString &name, const QStringList &lines)
{
    CopyDrives(m_context).write(name, fileBytes(lines));
}

QTime AnswerSaving::serverTimeOfDay()
{
    // Lives until the method returns, so the short time-outs cover the clock request.
    const ShortTimeouts quick(m_context);
    QDateTime now;
    QString ignored;
    // A file that cannot be named by the server's clock is still written.
    if (!ServerTime::read(m_context, &now, &ignored))
        now = m_context.workstation.currentDateTime();
    return now.time();
}
