#include "ExamSession.h"

#include "AnswerRecovery.h"
#include "FillAnswerLine.h"
#include "PaperParts.h"

#include <algorithm>

ExamSession::ExamSession(UseCaseContext context, bool rehearsal)
    : m_context(context), m_rehearsal(rehearsal), m_loading(context), m_start(context), m_saving(context)
{}

QString ExamSession::begin()
{
    const PaperParts parts = PaperParts::ofSession(m_context.module);
    m_loading.loadChoiceItems(Paper, parts.choice);
    m_current = itemCount() > 0 ? 0 : -1;
    const AttemptStart::Result started = m_start.begin(m_rehearsal);
    Elapsed = started.elapsed;
    return started.message;
}

const PaperItem *ExamSession::currentItem() const
{
    return m_current >= 0 && m_current < itemCount() ? &Paper.Items.at(m_current) : nullptr;
}

bool ExamSession::goTo(int index)
{
    if (index < 0 || index >= itemCount())
        return false;
    m_current = index;
    return true;
}

int ExamSession::unansweredCount() const
{
    const qsizetype n = qMin<qsizetype>(itemCount(), Paper.QStudAns.size());
    return int(std::count(Paper.QStudAns.cbegin(), Paper.QStudAns.cbegin() + n, QString())) +
           int(itemCount() - n);
}

void ExamSession::answer(const QString &letter)
{
    if (const PaperItem *item = currentItem())
        m_saving.choose(Paper, m_current, item->id, letter);
}

void ExamSession::keep(const QString &letter)
{
    if (currentItem() && m_current < Paper.QStudAns.size())
        Paper.QStudAns[m_current] = letter;
}

void ExamSession::mark(const QString &mark)
{
    if (currentItem() && m_current < Paper.QMark.size())
        Paper.QMark[m_current] = mark;
}

void ExamSession::noteCompletion()
{
    if (itemCount() > 0 && unansweredCount() == 0)
        Elapsed.ExamMinute = Elapsed.ExamMin;
}

void ExamSession::leaveItem(const QString &selected)
{
    if (const PaperItem *item = currentItem())
        m_saving.leaveItem(item->id, item->key, selected);
}

PaperLoading::Result ExamSession::loadFillIn()
{
    return m_loading.loadFillIn(Paper);
}

PaperLoading::Result ExamSession::loadEssays()
{
    return m_loading.loadEssays(Paper);
}

QString ExamSession::recoverChoices()
{
    QStringList answers;
    QString failure;
    if (!AnswerRecovery(m_context).choices(Paper.itemIds(), &answers, &failure))
        return failure;
    for (int i = 0; i < answers.size() && i < Paper.QStudAns.size(); ++i) {
        if (!answers.at(i).isEmpty())
            Paper.QStudAns[i] = answers.at(i);
    }
    return {};
}

QString ExamSession::recoverFills()
{
    QStringList answers;
    QString failure;
    if (!Paper.FillCheck || !AnswerRecovery(m_context).fills(Paper.blankCount(), &answers, &failure))
        return failure;
    for (int k = 0; k < answers.size(); ++k) {
        if (answers.at(k).isEmpty())
            continue;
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
