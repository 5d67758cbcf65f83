#pragma once

#include "ExamPaper.h"

#include <QString>

// The multiple-choice items of a paper, one on screen at a time: which one, its answer and mark,
// and how many have an answer. Kept beside the paper rather than in a dataset's cursor, which
// other steps move. The exam session and the practice each keep one over their paper.
class PaperCursor
{
public:
    explicit PaperCursor(ExamPaper &paper) : m_paper(paper) {}
    PaperCursor(const PaperCursor &) = delete;
    PaperCursor &operator=(const PaperCursor &) = delete;

    int itemCount() const { return int(m_paper.Items.size()); }
    // The first item on screen, or none for a paper without items.
    void reset() { m_current = itemCount() > 0 ? 0 : -1; }
    // The item on screen, from 0; -1 without items.
    int current() const { return m_current; }
    const PaperItem *currentItem() const;
    // False, and the item on screen stays, when there is no item index.
    bool goTo(int index);

    int unansweredCount() const;
    int answeredCount() const { return itemCount() - unansweredCount(); }
    // The answer ("" for none) and the mark of the item on screen; false without one.
    bool setAnswer(const QString &letter);
    bool setMark(const QString &mark);

private:
    ExamPaper &m_paper;
    int m_current = -1;
};
