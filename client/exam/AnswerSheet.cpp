/*
 * Holds the layouts, colours and texts of the answer sheet as plain functions without state, so
 * the caller passes in each answer and mark and applies the result to its own widgets.
 */
#include "AnswerSheet.h"

namespace AnswerSheet {

Layout examLayout()
{
    return {QStringLiteral("FAnswer"), QStringLiteral("答案欄(已達題數 ? 題)"), QSize(669, 708), Rows, true};
}

Layout practiceLayout()
{
    return {QStringLiteral("FNaAnswer"), QStringLiteral("國考練習答案欄頁面"), QSize(668, 642), 8, false};
}

QColor rowColour(int row)
{
    return row % 2 == 1 ? QColor(0xc0, 0xc0, 0xc0) : QColor(0xff, 0xfb, 0xf0);
}

QString cellText(const QString &answer, const QString &mark)
{
    return answer + mark;
}

QColor cellColour(const QString &answer, const QString &mark)
{
    // Only a marked item without an answer turns red; an answered one stays black with or without
    // a mark.
    return answer.isEmpty() && !mark.isEmpty() ? QColor(Qt::red) : QColor(Qt::black);
}

QString listEntry(int item, const QString &answer, const QString &mark)
{
    return QString::number(item) + QStringLiteral(". ") + QStringLiteral("( ") + answer + mark +
           QStringLiteral(" )");
}

QString caption(int answered)
{
    return QStringLiteral("答案欄(已答題數: ") + QString::number(answered) + QStringLiteral(" 題)");
}

std::array<int, Cells + 1> itemLabels(int itemCount)
{
    std::array<int, Cells + 1> labels{};
    // Stops at the smaller of the two: 30 items label 1 to 30, and 120 items label 1 to 100.
    for (int k = 1; k <= Cells && k <= itemCount; ++k)
        labels[k] = 1;
    return labels;
}

} // namespace AnswerSheet
