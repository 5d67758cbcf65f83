#pragma once

#include "AnswerSaving.h"
#include "AttemptStart.h"
#include "ExamClock.h"
#include "ExamElapsed.h"
#include "ExamPaper.h"
#include "ExamTimeUp.h"
#include "PaperCursor.h"
#include "PaperHandIn.h"
#include "PaperLoading.h"
#include "PaperNavigation.h"
#include "PaperParts.h"
#include "PaperPictures.h"
#include "UseCaseContext.h"

#include <functional>
#include <optional>
#include <QImage>
#include <QString>

// One attempt as a value: the paper with its items, the answers and marks by item id, the item on
// screen, the clock's state and the hand-in state. The session form shows it and hands each act of
// the candidate to one step here; the backups, the files and the hand-in read it.
class ExamSession
{
public:
    ExamSession(UseCaseContext context, bool rehearsal);
    ExamSession(const ExamSession &) = delete;
    ExamSession &operator=(const ExamSession &) = delete;

    ExamPaper Paper;
    ExamElapsed Elapsed;

    // The paper from the items the consent form opened, in the version's order, with the first item
    // on screen; then the attempt's start: the clock from the scheduled start, the click log and the
    // backups. What went wrong, or empty.
    QString begin();
    // The parts of the session's exam.
    PaperParts parts() const;

    int itemCount() const { return m_cursor.itemCount(); }
    // The item on screen, from 0; -1 without items.
    int current() const { return m_cursor.current(); }
    const PaperItem *currentItem() const { return m_cursor.currentItem(); }
    bool goTo(int index) { return m_cursor.goTo(index); }
    // The candidate leaves the item on screen for index with a navigation button: its click-log
    // row, the next item's time starts, ExamMinute noted; keepSelected: the selector's letter stays
    // with the item left ("⇚上一題", "下一題⇛"). False, and the item stays on screen, when there
    // is no item index.
    bool moveTo(int index, const QString &selected, bool keepSelected);

    int answeredCount() const { return m_cursor.answeredCount(); }
    int unansweredCount() const { return m_cursor.unansweredCount(); }
    // The candidate chose letter ("" for none) for the item on screen: the paper, its backup
    // row and Choice.txt.
    void answer(const QString &letter);
    void mark(const QString &mark);
    // "加註號" or "刪註號" on choice (0 to 3) of the item on screen, and whether one is highlighted.
    void highlight(int choice, bool marked);
    bool highlighted(int choice) const;
    // The answer sheet opens: which of its cells hold items, for the exam office.
    void openSheet();

    // The parts' pages, read once.
    PaperLoading::Result loadFillIn();
    PaperLoading::Result loadEssays();
    // "填答" on blank (from 1).
    AnswerSaving::FilledBlank fill(int blank, const QString &text);
    // The essay on screen (QFlag) now reads text: the overview rebuilt, and returned.
    const QString &editEssay(const QString &text);
    // The essay on screen is left: its backup row.
    void leaveEssay();
    // The essay on screen is left for another one; the new QFlag.
    int moveEssay(PaperNavigation::EssayMove move);
    // Back to the multiple-choice page from the fill-in or the essay page: the item's time starts
    // anew and the page's timed file is written.
    void leaveFillPage();
    void leaveEssayPage();
    // An interrupted attempt's answers from the backups, into the parts already loaded: choices
    // by item id, blanks and essay questions by number. What could not be read, or empty.
    QString recoverChoices();
    QString recoverFills();
    QString recoverEssays();

    // One second of the clock, and what it asks the form to show.
    struct Second
    {
        bool lastMinute = false;
        // The clock was compared with the server's this second.
        enum Check
        {
            NotChecked,
            Agrees,
            Disagrees,
            CouldNotAsk,
        } check = NotChecked;
        QString checkMessage;
        // The time-up asked the server this second; a Retry's message only the first time.
        std::optional<ExamTimeUp::Result> timeUp;
    };
    // checkShown: the check label shows already; essayShown: the essay page is on screen.
    Second tick(bool checkShown, bool essayShown);

    // "☑ 繳交試卷": whether the paper may go now (a candidate's after 30 minutes and only when sure;
    // at time-up without a question); the message of a paper that may not go yet. ask: a Yes/No
    // question, true for Yes. The clock runs under the questions: a hand-in that went in meanwhile
    // is the one hand-in, and a Yes to a question asked before it goes nowhere.
    struct HandInCheck
    {
        bool handIn = false;
        QString message;
    };
    HandInCheck confirmHandIn(const std::function<bool(const QString &)> &ask);
    // The paper frozen: waiting backups sent, the pages' files written, the score lists; the
    // exam office's message when a list could not be written.
    QString handIn();
    // The score lists (temporary: the proctor's copies).
    QString saveScoreLists(bool temporary);
    // The rows on the server; with the checked paper after the hand-in, without it when the
    // proctor sends them once more.
    PaperHandIn::Uploaded upload(bool withCheckedPaper);
    int handIns() const { return m_handIns; }
    // Leaving the result panel: the checking form, the end of the program or back to the menu.
    enum Leaving
    {
        ToChecking,
        EndProgram,
        BackToMenu,
    };
    Leaving leaveResult();

    bool isProctorPassword(const QString &answer);
    // "試務處理" on the paper: ask asks for the proctor's password, true once it is accepted. The rows
    // go once more only then, and not when a time-up hand-in went in under the question: that one
    // has sent them.
    bool proctorMaySend(const std::function<bool()> &ask);

    // Pictures named in the texts (see PaperPictures), and an item's picture from its download.
    QImage itemPicture(int id) { return m_pictures.itemPicture(id); }
    QImage essayOverviewPicture(int id) { return m_pictures.essayOverviewPicture(id); }
    QImage picture(int id) { return m_pictures.picture(id); }
    QImage savedPicture(int id) const;

    // The information line, the exam length and the elapsed time as the page shows them.
    QString informationLine() const;
    QString examLength() const;
    QString elapsedTime() const;
    QString timeLeft() const;

    // The form closes: the rows it read closed, the pictures of the parts removed.
    void close();

private:
    void restartItem();
    void noteCompletion();
    CheckedPaper::Times printedTimes() const;

    UseCaseContext m_context;
    bool m_rehearsal;
    PaperLoading m_loading;
    AttemptStart m_start;
    AnswerSaving m_saving;
    ExamTimeUp m_timeUp;
    PaperHandIn m_handIn;
    PaperPictures m_pictures;
    PaperCursor m_cursor{Paper};
    int m_handIns = 0;
    // Seconds since a time-up could not ask the server; -1 while none waits.
    int m_timeUpWaited = -1;
};
