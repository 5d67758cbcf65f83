/*
 * Adds up the parts of a paper and names the first one that still blocks the totals. Callers ask
 * unchecked() first, as lines() does not test for it.
 */
#include "PaperTotals.h"

#include "text/NumberText.h"

using xumexam::NumberText;

QString PaperTotals::unchecked() const
{
    // A score of 0 stands for not yet looked at.
    if (m_choice.score == 0 && m_choice.enabled)
        return QStringLiteral("請先檢視選擇題配分是否正確!");
    if (m_fill.score == 0 && m_fill.enabled)
        return QStringLiteral("請先檢視填充題配分是否正確!");
    if (m_essay.score == 0 && m_essay.enabled)
        return QStringLiteral("請先檢視問答題配分是否正確!");
    return {};
}

QStringList PaperTotals::lines() const
{
    // With 60 for choice, a disabled fill-in part holding 20 and 20 for essay, the total is 80.
    return {QStringLiteral("總分: ") + NumberText::twoDecimals(choice() + fill() + essay()),
            QStringLiteral("選擇題: ") + NumberText::twoDecimals(choice()),
            QStringLiteral("填充題: ") + NumberText::twoDecimals(fill()),
            QStringLiteral("問答題: ") + NumberText::twoDecimals(essay())};
}
