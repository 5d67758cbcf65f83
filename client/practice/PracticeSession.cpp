/*
 * Keeps the state of one practice, from the drawn rows to the clean-up. begin copies the open bank
 * rows into a paper in memory, and from then on the cursor changes answers and marks there, while
 * a changed answer also rewrites the answer file. tick moves the clock, check hands the answers
 * and times to the scoring, and leave removes the files. begin has to come first, and leave needs
 * the paper's items to know which pictures to delete.
 */
#include "PracticeSession.h"

#include "CheckedPracticePaper.h"
#include "ClientModuleUnit1.h"
#include "documents/RtfWriter.h"
#include "files/TemporaryDocuments.h"
#include "PaperLoading.h"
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
    m_paper = ExamPaper();
    for (int row = 0; row < bank.recordCount(); ++row) {
        // Items and keys grow together, so the key at a position belongs to the item at that
        // position.
        m_paper.Items << PaperLoading::itemAt(bank, row);
        m_paper.QAns << m_paper.Items.last().key;
    }
    m_cursor.reset();
    myMin = 0;
    mySec = 0;
    m_checked = false;
    m_startTime = m_context.workstation.currentDateTime();
    // A picture that cannot be fetched leaves its item without one.
    for (const PaperItem &item : std::as_const(m_paper.Items))
        if (item.picture > 0)
            m_pictures.fetch(item.picture, PictureFetch::AtLeastOneRow);
    return true;
}

void PracticeSession::answer(const QString &letter)
{
    if (m_cursor.setAnswer(letter))
        writeAnswerFile();
}

void PracticeSession::cancelAnswer()
{
    // The mark is cleared after the answer, and not at all when the cursor refuses the first
    // change; the file is written when both went through.
    if (m_cursor.setAnswer(QString()) && m_cursor.setMark(QString()))
        writeAnswerFile();
}

void PracticeSession::mark(const QString &mark)
{
    m_cursor.setMark(mark);
}

void PracticeSession::keepSelected(const QString &letter)
{
    const int item = current();
    // An unchanged letter is not stored again, which spares a rewrite of the answer file on plain
    // navigation.
    if (item >= 0 && m_paper.answerAt(item) != letter)
        answer(letter);
}

bool PracticeSession::chooseItem(int index)
{
    const bool moved = goTo(index);
    writeAnswerFile();
    return moved;
}

bool PracticeSession::writeAnswerFile()
{
    const TCM1 &module = m_context.module;
    RichDocument document;
    document.addText(PracticeFiles::answerListText(
        module.UserID, module.UserName,
        CheckedPracticePaper::momentText(m_context.workstation.currentDateTime()), m_paper.answersInOrder()));
    QString failure;
    return RtfWriter::write(
        document, m_context.settings.workingFolder().filePath(PracticeFiles::answerList(module.UserID)),
        &failure);
}

QImage PracticeSession::picture() const
{
    const PaperItem *item = currentItem();
    return item && item->picture > 0 ? m_pictures.loadSaved(item->picture) : QImage();
}

bool PracticeSession::tick()
{
    // The seconds run from 0 to 59. The tick after 0:59 makes 1:00, and the length is compared at
    // such full minutes alone.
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
    // 12 minutes 30 seconds are 12.5 and give 12; 13 minutes 30 seconds are 13.5 and give 14.
    return int(NumberText::roundHalfEven(myMin + mySec / 60.0));
}

PracticeCheck::Result PracticeSession::check()
{
    if (m_checked)
        return {};
    PracticeCheck::Answers answers{m_paper.answersInOrder(), elapsedText(),
                                   QString::number(m_context.module.ExamDuration), examTime()};
    // Pictures for the checked paper come from the files saved earlier; an id of 0 gives an empty
    // image.
    PracticeCheck::Result result = PracticeCheck(m_context).check(
        answers, [this](int id) { return id > 0 ? m_pictures.loadSaved(id) : QImage(); });
    // Taken from the result rather than set to true, so a check that stopped before the scores can
    // be run again.
    m_checked = result.checked;
    return result;
}

void PracticeSession::leave()
{
    const TCM1 &module = m_context.module;
    QStringList names = PracticeFiles::leftOnLeaving(module.UserID);
    // The name is the user's id followed directly by the picture number: user "A1" with picture 7
    // gives "A17.bmp".
    for (const PaperItem &item : std::as_const(m_paper.Items))
        if (item.picture >= 1)
            names << module.UserID + QString::number(item.picture) + QStringLiteral(".bmp");
    // Names are matched with case ignored, so the saved "ExamPaper" files go as well.
    TemporaryDocuments::removeFrom(m_context.settings.workingFolder().path(), names);
}
