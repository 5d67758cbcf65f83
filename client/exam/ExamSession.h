#pragma once

#include "AnswerSaving.h"
#include "AttemptStart.h"
#include "ExamElapsed.h"
#include "ExamPaper.h"
#include "PaperLoading.h"
#include "UseCaseContext.h"

#include <QString>

// One attempt as a value: the paper with its items, the answers and marks by position, the item on
// screen, the clock's state and the hand-in state. The session form shows it and hands each act of
// the candidate to one step here; the backups, the files and the hand-in read it.
class ExamSession
{
public:
    ExamSession(UseCaseContext context, bool rehearsal);

    ExamPaper Paper;
    ExamElapsed Elapsed;

    // The paper from the items the consent form opened, in the version's order, with the first item
    // on screen; then the attempt's start: the clock from the scheduled start, the click log and the
    // backups. What went wrong, or empty.
    QString begin();

    int itemCount() const { return int(Paper.Items.size()); }
    // The item on screen, from 0; -1 without items.
    int current() const { return m_current; }
    const PaperItem *currentItem() const;
    bool goTo(int index);

    int answeredCount() const { return itemCount() - unansweredCount(); }
    int unansweredCount() const;
    // The candidate chose letter ("" for none) for the item on screen: the paper, its backup
    // row and Choice.txt.
    void answer(const QString &letter);
    // The selector's letter kept for the item on screen as it is left, without a backup.
    void keep(const QString &letter);
    void mark(const QString &mark);
    // ExamMinute: the minute at which every item has an answer, taken at a navigation.
    void noteCompletion();
    // The item on screen is left: its click-log row; selected as the selector shows it.
    void leaveItem(const QString &selected);

    // The parts' pages, read once.
    PaperLoading::Result loadFillIn();
    PaperLoading::Result loadEssays();
    // An interrupted attempt's answers from the backups, into the parts already loaded: choices
    // by item id, blanks and essay questions by number. What could not be read, or empty.
    QString recoverChoices();
    QString recoverFills();
    QString recoverEssays();

    // A hand-in begins; the proctor may begin another after one stopped half-way. The count lets a
    // hand-in that asked questions see that another one went in while they were open.
    void beginHandIn() { ++m_handIns; }
    int handIns() const { return m_handIns; }

    AnswerSaving &saving() { return m_saving; }

private:
    UseCaseContext m_context;
    bool m_rehearsal;
    PaperLoading m_loading;
    AttemptStart m_start;
    AnswerSaving m_saving;
    int m_current = -1;
    int m_handIns = 0;
};
