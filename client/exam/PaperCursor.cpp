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
    const qsizetype n = qMin<qsizetype>(itemCount(), m_paper.QStudAns.size());
    return int(std::count(m_paper.QStudAns.cbegin(), m_paper.QStudAns.cbegin() + n, QString())) +
           int(itemCount() - n);
}

bool PaperCursor::setAnswer(const QString &letter)
{
    if (!currentItem() || m_current >= m_paper.QStudAns.size())
        return false;
    m_paper.QStudAns[m_current] = letter;
    return true;
}

bool PaperCursor::setMark(const QString &mark)
{
    if (!currentItem() || m_current >= m_paper.QMark.size())
        return false;
    m_paper.QMark[m_current] = mark;
    return true;
}
