/*
 * Runs one attempt from its opening to its closing: the form's calls change the shared Paper and
 * Elapsed, and step objects load, save, time or upload from them. begin() comes first, since it
 * fills the items and sets the clock; the fill-in and essay parts must be loaded before their
 * recover calls write into the lists by index. tick() is meant to run once a second and also
 * carries the time-up retries. handIn() raises m_handIns, by which a question still open on screen
 * learns that the paper has gone in meanwhile.
 */
#include "ExamSession.h"

#include "AnswerRecovery.h"
#include "AnswerSheet.h"
#include "ClientModuleUnit1.h"
#include "EssayOverview.h"
#include "ExamNotice.h"
#include "FillAnswerLine.h"
#include "HandInScoring.h"
#include "PictureFetch.h"
#include "ProctorCheck.h"
#include "RehearsalExam.h"
#include "ServerTime.h"
#include "SessionCaptions.h"
#include "SessionCleanup.h"
#include "settings/Settings.h"
#include "workstation/Workstation.h"

// rehearsal stays fixed for the whole session: it is passed to the attempt's start, and it keeps
// tick() from comparing the clock with the server's.
ExamSession::ExamSession(UseCaseContext context, bool rehearsal)
    : m_context(context), m_rehearsal(rehearsal), m_loading(context), m_start(context), m_saving(context),
      m_timeUp(context), m_handIn(context), m_pictures(context)
{}

QString ExamSession::begin()
{
    const PaperParts parts = this->parts();
    m_loading.loadChoiceItems(Paper, parts.choice);
    // The cursor works on Paper, so it is reset only once the items are in.
    m_cursor.reset();
    const AttemptStart::Result started = m_start.begin(m_rehearsal);
    Elapsed = started.elapsed;
    // With choice items the data set stays open until leaveResult() or close().
    if (!parts.choice || itemCount() == 0)
        m_context.module.CDSExamitem->close();
    return started.message;
}

PaperParts ExamSession::parts() const
{
    return PaperParts::ofSession(m_context.module);
}

bool ExamSession::moveTo(int index, const QString &selected, bool keepSelected)
{
    // The item is saved while it is still the current one; after goTo() its id and key would be
    // those of another item.
    if (const PaperItem *item = currentItem()) {
        m_saving.leaveItem(item->id, item->key, selected);
        if (keepSelected)
            m_cursor.setAnswer(selected);
    }
    // The item's time starts anew even when goTo() then refuses the index and the same item stays
    // on screen.
    restartItem();
    const bool moved = goTo(index);
    noteCompletion();
    return moved;
}

void ExamSession::answer(const QString &letter)
{
    m_saving.choose(Paper, current(), letter);
}

void ExamSession::mark(const QString &mark)
{
    m_cursor.setMark(mark);
}

namespace {

QVector<int> *highlightsOf(TCM1 &module, int choice)
{
    // A choice outside 0 to 3 gives nullptr, which both callers check before use.
    QVector<int> *highlights[4] = {&module.ItemA, &module.ItemB, &module.ItemC, &module.ItemD};
    return choice >= 0 && choice < 4 ? highlights[choice] : nullptr;
}

} // namespace

void ExamSession::highlight(int choice, bool marked)
{
    QVector<int> *highlights = highlightsOf(m_context.module, choice);
    // currentItem() rules out index -1 of an empty paper, and the size check a list shorter than
    // the paper.
    if (currentItem() && highlights && current() < highlights->size())
        (*highlights)[current()] = marked ? 1 : 0;
}

bool ExamSession::highlighted(int choice) const
{
    // value() gives 0 for an index outside the list, -1 included, so no range check is needed
    // here.
    const QVector<int> *highlights = highlightsOf(m_context.module, choice);
    return highlights && highlights->value(current()) == 1;
}

void ExamSession::openSheet()
{
    m_context.module.ItemLabelArray = AnswerSheet::itemLabels(itemCount());
}

void ExamSession::noteCompletion()
{
    // Runs after each move, so a paper completed at minute 41 and paged through again at minute 47
    // ends with ExamMinute 47.
    if (itemCount() > 0 && unansweredCount() == 0)
        Elapsed.ExamMinute = Elapsed.ExamMin;
}

void ExamSession::restartItem()
{
    m_saving.restartItem();
}

PaperLoading::Result ExamSession::loadFillIn()
{
    return m_loading.loadFillIn(Paper);
}

PaperLoading::Result ExamSession::loadEssays()
{
    return m_loading.loadEssays(Paper);
}

AnswerSaving::FilledBlank ExamSession::fill(int blank, const QString &text)
{
    // Blanks count from 1; a number outside the paper changes nothing and gives an empty result.
    if (blank < 1 || blank > Paper.blankCount())
        return {};
    return m_saving.fill(Paper, blank, text);
}

const QString &ExamSession::editEssay(const QString &text)
{
    // QFlag counts from 0. Outside the list the text is dropped and the overview stays as it was.
    // The returned reference is to Paper.Overview itself, so it changes with the next edit.
    if (Paper.QFlag >= 0 && Paper.QFlag < Paper.QAnswerList.size()) {
        Paper.QAnswerList[Paper.QFlag] = text;
        Paper.Overview = EssayOverview::build(Paper.QAnsScoreList, Paper.QAnswerList);
    }
    return Paper.Overview;
}

void ExamSession::leaveEssay()
{
    if (Paper.AnsCheck)
        m_saving.leaveEssay(Paper);
}

int ExamSession::moveEssay(PaperNavigation::EssayMove move)
{
    // Must come before QFlag changes, while Paper still points at the essay being left.
    leaveEssay();
    Paper.QFlag = PaperNavigation::essayIndex(move, Paper.QFlag, Paper.essayCount());
    return Paper.QFlag;
}

void ExamSession::leaveFillPage()
{
    restartItem();
    if (Paper.FillCheck)
        m_saving.writeTimedFillFile(Paper.FillLines);
}

void ExamSession::leaveEssayPage()
{
    leaveEssay();
    restartItem();
    if (Paper.AnsCheck)
        m_saving.writeTimedQuizFile(Paper.Overview);
}

QString ExamSession::recoverChoices()
{
    QStringList answers;
    QString failure;
    if (!AnswerRecovery(m_context).choices(Paper.itemIds(), &answers, &failure))
        return failure;
    // answers follows the order of itemIds(), so i is the item's position. Empty entries are
    // skipped so that they do not wipe an answer the paper already holds.
    for (int i = 0; i < answers.size(); ++i) {
        if (!answers.at(i).isEmpty())
            Paper.setAnswerAt(i, answers.at(i));
    }
    return {};
}

QString ExamSession::recoverFills()
{
    QStringList answers;
    QString failure;
    // A part that was not opened ends here with failure still empty, which the caller reads as
    // nothing wrong.
    if (!Paper.FillCheck || !AnswerRecovery(m_context).fills(Paper.blankCount(), &answers, &failure))
        return failure;
    for (int k = 0; k < answers.size(); ++k) {
        if (answers.at(k).isEmpty())
            continue;
        // The typed text and the labelled line are set together, because scoring reads the lines.
        // Index 11 is blank 12, so its line begins with "(12)".
        Paper.SFillAns[k] = answers.at(k);
        Paper.FillLines[k] = FillAnswerLine::compose(k + 1, answers.at(k));
    }
    return {};
}

QString ExamSession::recoverEssays()
{
    QStringList answers;
    QString failure;
    if (!Paper.AnsCheck || !AnswerRecovery(m_context).essays(Paper.essayCount(), &answers, &failure))
        return failure;
    for (int q = 0; q < answers.size(); ++q) {
        if (!answers.at(q).isEmpty())
            Paper.QAnswerList[q] = answers.at(q);
    }
    return {};
}

// The clock

ExamSession::Second ExamSession::tick(bool checkShown, bool essayShown)
{
    TCM1 &module = m_context.module;
    Second second;
    const ExamClock::Tick tick = ExamClock::tick(Elapsed, module.ExamDuration, checkShown);
    second.lastMinute = tick.lastMinute;
    // Only a clock counted from the scheduled start can agree with the server's.
    if (tick.checkClock && !m_rehearsal && module.UserRole == 1) {
        // A failed read is kept apart from a wrong clock: CouldNotAsk carries the message of the
        // read, Disagrees the fixed text below.
        QDateTime serverNow;
        if (!ServerTime::read(m_context, &serverNow, &second.checkMessage)) {
            second.check = Second::CouldNotAsk;
        } else if (ExamClock::agreesWith(Elapsed, module.Examdate, serverNow)) {
            second.check = Second::Agrees;
        } else {
            second.check = Second::Disagrees;
            second.checkMessage = QStringLiteral("使用之電腦時間運算有誤，請試務人員解決問題!");
        }
    }
    if (essayShown && tick.essayFileDue)
        m_saving.writeQuizFile(Paper.Overview);
    // Stands before the time-up return, so saving gets its tick in every second, also while a
    // time-up waits for the server.
    m_saving.tick();
    if (!tick.timeUp)
        return second;
    // The first time-up asks at once with waited 0. After a Retry the count runs from there:
    // seconds 1 to 4 return early, second 5 asks again. At 120 an unreachable server makes check()
    // answer HandIn, since 120 + 5 exceeds the limit.
    int waited = 0;
    if (m_timeUpWaited >= 0) {
        if (!ExamTimeUp::isRetryDue(++m_timeUpWaited))
            return second;
        waited = m_timeUpWaited;
    }
    ExamTimeUp::Result result = m_timeUp.check(waited);
    switch (result.step) {
    case ExamTimeUp::Retry:
        // Said once; the clock asks again on its own.
        if (waited > 0)
            result.message.clear();
        m_timeUpWaited = waited;
        break;
    case ExamTimeUp::HandIn:
        // Lets confirmHandIn() pass without a question or the 30-minute rule.
        Paper.MustCheck = true;
        m_timeUpWaited = -1;
        break;
    case ExamTimeUp::Extended:
        // Back to -1, so that the end of the extended time asks the server at once again.
        m_timeUpWaited = -1;
        break;
    }
    second.timeUp = result;
    return second;
}

// The hand-in

ExamSession::HandInCheck ExamSession::confirmHandIn(const std::function<bool(const QString &)> &ask)
{
    if (m_context.module.UserRole != 1 || Paper.MustCheck)
        return {true, {}};
    if (!HandInScoring::mayHandIn(Elapsed.ExamMin))
        return {false, HandInScoring::tooEarlyMessage()};
    // ask() may return after a time-up hand-in has run. The count then differs, and a Yes is
    // treated like a No: the empty result means no hand-in and no message.
    const int handInsBefore = m_handIns;
    const auto confirmed = [&](const QString &question) {
        return ask(question) && m_handIns == handInsBefore;
    };
    const PaperParts parts = this->parts();
    if (parts.fill && !confirmed(QStringLiteral("試卷含填充題，確定已作答並交卷嗎?!")))
        return {};
    if (parts.essay && !confirmed(QStringLiteral("試卷含問答題，確定已作答並交卷嗎?!")))
        return {};
    if (!confirmed(HandInScoring::confirmation(unansweredCount())))
        return {};
    return {true, {}};
}

QString ExamSession::handIn()
{
    // Raised before any other step, so that an open question can no longer lead to a second
    // hand-in.
    ++m_handIns;
    const PaperParts parts = this->parts();
    // Backups and page files come before the score lists. The two leave calls write their timed
    // files only for a part that was opened.
    if (parts.choice && itemCount() > 0)
        m_saving.handIn(Paper);
    if (parts.fill)
        leaveFillPage();
    if (parts.essay)
        leaveEssayPage();
    return saveScoreLists(false);
}

QString ExamSession::saveScoreLists(bool temporary)
{
    return m_handIn.saveScoreLists(m_handIn.collect(Paper, Elapsed), temporary);
}

CheckedPaper::Times ExamSession::printedTimes() const
{
    return {m_context.workstation.currentDateTime(), examLength(), elapsedTime()};
}

PaperHandIn::Uploaded ExamSession::upload(bool withCheckedPaper)
{
    // The paper is collected anew for each upload, from Paper and Elapsed as they are now.
    return m_handIn.upload(m_handIn.collect(Paper, Elapsed), printedTimes(), withCheckedPaper);
}

ExamSession::Leaving ExamSession::leaveResult()
{
    TCM1 &module = m_context.module;
    // This flag belongs to the module and is separate from Paper.AnsCheck, which guards the essay
    // steps here.
    module.AnsCheck = true;
    if (m_handIn.offersCheck()) {
        for (xumexam::ClientDataSet *rows : {module.CDSExamitem, module.CDSExamCheck, module.CDSExamScore,
                                             module.CDSExamAnsScore, module.CDSExamAns})
            rows->close();
        return ToChecking;
    }
    return module.Examid == RehearsalExam::Examid ? BackToMenu : EndProgram;
}

bool ExamSession::isProctorPassword(const QString &answer)
{
    return ProctorCheck::isProctorPassword(m_context.module, answer);
}

bool ExamSession::proctorMaySend(const std::function<bool()> &ask)
{
    // The count is compared only after ask() has returned; the order of the two operands matters.
    const int handInsBefore = m_handIns;
    return ask() && m_handIns == handInsBefore;
}

QImage ExamSession::savedPicture(int id) const
{
    // The download placed the item's picture beside the program; a missing file stays empty.
    return PictureFetch(m_context).loadSaved(id);
}

// What the page shows

QString ExamSession::informationLine() const
{
    const TCM1 &module = m_context.module;
    const QString notice =
        ExamNotice::notice(parts(), itemCount(), module.ChoiceScore, module.FillScore, module.AnsScore);
    return ExamNotice::informationLine(notice, ExamNotice::mailNotice(module.IsEmail),
                                       ExamNotice::checkingNotice(module.isCheck));
}

QString ExamSession::examLength() const
{
    return QString::number(m_context.module.ExamDuration);
}

QString ExamSession::elapsedTime() const
{
    return SessionCaptions::elapsedTime(Elapsed.ExamMin, Elapsed.ExamSec);
}

QString ExamSession::timeLeft() const
{
    return SessionCaptions::timeLeft(m_context.module.ExamDuration, Elapsed.ExamMin, Elapsed.ExamSec);
}

void ExamSession::close()
{
    TCM1 &module = m_context.module;
    module.CDSExamitem->close();
    module.CDSExamScore->close();
    // The file names come from the module's picture lists, so those must still be filled when the
    // form closes.
    SessionCleanup::removeFiles(m_context.settings.workingFolder(),
                                SessionCleanup::fileNames(module.FillPicArray, module.AnsPicArray));
}
