/*
 * Moves over a paper's items by a checked index; answers and marks go straight to the paper
 * itself.
 */
#include "PaperCursor.h"

#include <algorithm>

const PaperItem *PaperCursor::currentItem() const
{
    return m_current >= 0 && m_current < itemCount() ? &m_paper.Items.at(m_current) : nullptr;
}

bool PaperCursor::goTo(int index)
{
    if (index < 0 || index >= itemCount())
        return false;
    m_current = index;
    return true;
}

int PaperCursor::unansweredCount() const
{
    // An item without an entry in Answers reads as empty, so it counts as unanswered just like one
    // set to "".
    return int(std::count_if(m_paper.Items.cbegin(), m_paper.Items.cend(), [this](const PaperItem &item) {
        return m_paper.Answers.value(item.id).isEmpty();
    }));
}

bool PaperCursor::setAnswer(const QString &letter)
{
    return m_paper.setAnswerAt(m_current, letter);
}

bool PaperCursor::setMark(const QString &mark)
{
    return m_paper.setMarkAt(m_current, mark);
}
