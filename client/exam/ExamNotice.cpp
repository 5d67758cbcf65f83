/*
 * Composes the texts that tell a candidate which parts the paper has, what they are worth, and
 * whether it is mailed or shown afterwards. The first three functions each return one phrase, and
 * informationLine numbers and joins them in that order.
 */
#include "ExamNotice.h"

#include "text/NumberText.h"

namespace ExamNotice {

QString notice(const PaperParts &parts, int items, double choicePoints, int fillPoints, int essayPoints)
{
    const QString n = QString::number(items);
    // The choice points alone come as a double, so they alone are rounded for display.
    const QString c = QString::number(xumexam::NumberText::roundHalfEven(choicePoints));
    const QString f = QString::number(fillPoints);
    const QString a = QString::number(essayPoints);
    const QString besideChoice = QStringLiteral("本項考試除選擇題 ") + n + QStringLiteral(" 題外(配分: ") +
                                 c + QStringLiteral(")，尚有");
    // The tests run from the most parts to the fewest and do not check for absent ones, so their
    // order matters. A paper with choice and essay fails the first two and matches the third; with
    // the choice-only test moved up, it would be announced as having no essay.
    if (parts.choice && parts.fill && parts.essay)
        return besideChoice + QStringLiteral("填充(配分: ") + f + QStringLiteral(")與問答試題(配分: ") + a +
               QStringLiteral(")各 1 份");
    if (parts.choice && parts.fill)
        return besideChoice + QStringLiteral("填充試題 1 份(配分: ") + f + QStringLiteral(")");
    if (parts.choice && parts.essay)
        return besideChoice + QStringLiteral("問答試題 1 份(配分: ") + a + QStringLiteral(")");
    if (parts.choice)
        return QStringLiteral("本項考試僅有選擇題 ") + n + QStringLiteral(" 題 (配分: ") + c +
               QStringLiteral(")");
    if (parts.fill && parts.essay)
        return QStringLiteral("本項考試有填充(配分: ") + f + QStringLiteral(")與問答試題(配分: ") + a +
               QStringLiteral(")各 1 份");
    if (parts.fill)
        return QStringLiteral("本項考試僅有填充試題 1 份(配分: ") + f + QStringLiteral(")");
    if (parts.essay)
        return QStringLiteral("本項考試僅有問答試題 1 份(配分: ") + a + QStringLiteral(")");
    // A paper with no part at all gets an empty notice.
    return {};
}

QString mailNotice(int isEmail)
{
    // Only 1 counts as permission; 0 or another value gives the refusal, and checkingNotice
    // follows the same rule.
    return isEmail == 1 ? QStringLiteral("老師授權Email試卷核對") : QStringLiteral("老師未授權Email試卷核對");
}

QString checkingNotice(int isCheck)
{
    return isCheck == 1 ? QStringLiteral("試後提供試題核對") : QStringLiteral("考試後不提供試題核對");
}

QString informationLine(const QString &notice, const QString &mailNotice, const QString &checkingNotice)
{
    return QStringLiteral("本項考試重要訊息: (1). ") + notice + QStringLiteral("   (2). ") + mailNotice +
           QStringLiteral("   (3). ") + checkingNotice;
}

} // namespace ExamNotice
