/*
 * Builds the paper as a list of lines and joins them at the end. Each section is added only when
 * the paper has it, so an empty paper gives an empty string.
 */
#include "PaperViewText.h"

#include "text/NumberText.h"
#include "text/Trim.h"

#include <QStringList>

using xumexam::NumberText;
using xumexam::Trim;

namespace PaperViewText {

QString build(const Paper &paper)
{
    const QString stars(60, QLatin1Char('*'));
    QStringList lines;
    // The heading with the course and the overall rate belongs to the choice items and is left out
    // when there are none.
    if (!paper.items.isEmpty()) {
        lines << stars << QStringLiteral("選擇題共有: %1 題").arg(paper.items.size())
              << QStringLiteral("試卷科目:  ") + paper.coursename
              << QStringLiteral("試卷之總體答對率: ") + NumberText::twoDecimals(paper.correctTR) << stars;
    }
    for (const Item &item : paper.items) {
        // The score keeps its short form, so 1.5 prints as "1.5", while the rate is always given
        // two decimals.
        lines << QStringLiteral("題號: %1").arg(item.id) << QStringLiteral("題目 ") + Trim(item.question)
              << QStringLiteral("A.") + Trim(item.choicea) << QStringLiteral("B.") + Trim(item.choiceb)
              << QStringLiteral("C.") + Trim(item.choicec) << QStringLiteral("D.") + Trim(item.choiced)
              << QStringLiteral("答案") + item.answer << QStringLiteral("配分:") + QString::number(item.score)
              << QStringLiteral("答對率: ") + NumberText::twoDecimals(item.correctR);
        // A picture number of 0 or less means no picture; plain text can only point to one.
        if (item.isimage > 0)
            lines << QStringLiteral("圖片編號: %1").arg(item.isimage)
                  << QStringLiteral("★★★★★本題有未顯示圖片★★★★★");
        lines << QString();
    }
    if (paper.hasFillText)
        lines << QString() << QStringLiteral("填充題題目:") << paper.fillText;
    // The key depends on its own list and not on hasFillText. Each text is appended after arg(),
    // so a "%1" inside it stays as written.
    if (!paper.fillKeys.isEmpty()) {
        lines << QStringLiteral("填充題答案: ");
        for (const Numbered &key : paper.fillKeys)
            lines << QStringLiteral("%1. ").arg(key.idseq) + key.text;
    }
    if (!paper.essays.isEmpty()) {
        lines << QString() << QString() << QStringLiteral("問答題題目: ");
        for (const Numbered &essay : paper.essays)
            lines << QStringLiteral("%1. ").arg(essay.idseq) + essay.text;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace PaperViewText
