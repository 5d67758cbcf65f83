/*
 * Runs one practice over the open rows of CM1.CDSNaExam. begin() copies the keys and picture ids
 * into lists that share one index, and the answering methods then change those lists without
 * moving the bank. It has to succeed first, since the lists' length decides which indexes are
 * accepted. The caller's timer drives tick(), check() hands the answers and the time to
 * PracticeCheck, and leave() deletes the files afterwards.
 */
#include "PracticeSession.h"

#include "CheckedPracticePaper.h"
#include "ClientModuleUnit1.h"
#include "documents/RtfWriter.h"
#include "files/TemporaryDocuments.h"
#include "PracticeFiles.h"
#include "PracticeLength.h"
#include "SessionCaptions.h"
#include "settings/Settings.h"
#include "text/NumberText.h"
#include "workstation/Workstation.h"

using namespace xumexam;

PracticeSession::PracticeSession(UseCaseContext context)
    : m_context(context), m_pictures(context, context.module.UserID)
{}

bool PracticeSession::begin()
{
    ClientDataSet &bank = *m_context.module.CDSNaExam;
    if (!bank.isActive())
        return false;
    // Emptied together, so that a second begin() starts afresh. The loop then adds one entry per
    // row to each of the four lists, which keeps row n of the bank at index n - 1 in all of them.
    m_paper = ExamPaper();
    m_pictureIds.clear();
    for (bank.first(); !bank.eof(); bank.next()) {
        m_paper.QAns << bank.text(QStringLiteral("Answer"));
        m_paper.QStudAns << QString();
        m_paper.QMark << QString();
        m_pictureIds << bank.integer(QStringLiteral("isimage"));
    }
    bank.first();
    myMin = 0;
    mySec = 0;
    m_checked = false;
    m_startTime = m_context.workstation.currentDateTime();
    // A picture that cannot be fetched leaves its item without one.
    for (const int id : std::as_const(m_pictureIds))
        if (id > 0)
            m_pictures.fetch(id, PictureFetch::AtLeastOneRow);
    return true;
}

int PracticeSession::answeredCount() const
{
    int answered = 0;
    for (const QString &answer : m_paper.QStudAns)
        answered += answer.isEmpty() ? 0 : 1;
    return answered;
}

void PracticeSession::answer(int index, const QString &letter)
{
    if (index < 0 || index >= itemCount())
        return;
    m_paper.QStudAns[index] = letter;
    writeAnswerFile();
}

void PracticeSession::cancelAnswer(int index)
{
    if (index < 0 || index >= itemCount())
        return;
    m_paper.QStudAns[index].clear();
    m_paper.QMark[index].clear();
    writeAnswerFile();
}

void PracticeSession::setMark(int index, const QString &mark)
{
    // The answer file is not rewritten here, because it holds the answers but no marks.
    if (index >= 0 && index < itemCount())
        m_paper.QMark[index] = mark;
}

bool PracticeSession::writeAnswerFile()
{
    const TCM1 &module = m_context.module;
    RichDocument document;
    document.addText(PracticeFiles::answerListText(
        module.UserID, module.UserName,
        CheckedPracticePaper::momentText(m_context.workstation.currentDateTime()), m_paper.QStudAns));
    QString failure;
    return RtfWriter::write(
        document, m_context.settings.workingFolder().filePath(PracticeFiles::answerList(module.UserID)),
        &failure);
}

int PracticeSession::pictureId(int index) const
{
    // value() gives 0 for an index outside the list, so -1 for "no current item" is accepted.
    return m_pictureIds.value(index);
}

QImage PracticeSession::picture(int pictureId) const
{
    return pictureId > 0 ? m_pictures.loadSaved(pictureId) : QImage();
}

bool PracticeSession::tick()
{
    // The length is compared only when a minute fills: at 4:59 the next tick makes 5:00 and asks
    // timeIsUp, while the other 59 ticks return early.
    if (++mySec <= 59)
        return false;
    mySec = 0;
    ++myMin;
    return PracticeLength::timeIsUp(myMin, m_context.module.ExamDuration);
}

QString PracticeSession::elapsedText() const
{
    return SessionCaptions::elapsedTime(myMin, mySec);
}

int PracticeSession::examTime() const
{
    // 2:30 is 2.5 and gives 2; 3:30 is 3.5 and gives 4.
    return int(NumberText::roundHalfEven(myMin + mySec / 60.0));
}

PracticeCheck::Result PracticeSession::check()
{
    if (m_checked)
        return {};
    PracticeCheck::Answers answers{m_paper.QStudAns, elapsedText(),
                                   QString::number(m_context.module.ExamDuration), examTime()};
    PracticeCheck::Result result =
        PracticeCheck(m_context).check(answers, [this](int id) { return picture(id); });
    // A check that fails leaves this false, so check() can be called again.
    m_checked = result.checked;
    return result;
}

void PracticeSession::leave()
{
    const TCM1 &module = m_context.module;
    QStringList names = PracticeFiles::leftOnLeaving(module.UserID);
    for (const int id : std::as_const(m_pictureIds))
        if (id >= 1)
            names << module.UserID + QString::number(id) + QStringLiteral(".bmp");
    // Names are matched with case ignored, so the saved "ExamPaper" files go as well.
    TemporaryDocuments::removeFrom(m_context.settings.workingFolder().path(), names);
}
