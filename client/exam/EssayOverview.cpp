#include "EssayOverview.h"

#include "text/TextLines.h"
#include "text/Trim.h"

using namespace xumexam;

namespace EssayOverview {

QString build(const QStringList &points, const QStringList &answers)
{
    QStringList lines;
    for (int q = 1; q <= answers.size(); ++q) {
        lines << QStringLiteral("(") + QString::number(q) + QStringLiteral(")  (配分: ") +
                     points.value(q - 1) + QStringLiteral(" 分)")
              << QStringLiteral("Ans:")
              << QString(answers.at(q - 1))
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                     .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
              << QString() << QString();
    }
    return lines.join(QStringLiteral("\r\n"));
}

int lineToShow(const QString &overview, const QString &answerBox)
{
    const QStringList boxLines = TextLines::split(answerBox);
    const QString last = boxLines.isEmpty() ? QString() : Trim(boxLines.last());
    if (last.isEmpty())
        return -1;
    const QStringList lines = TextLines::split(overview);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(last))
            return i;
    }
    return -1;
}

} // namespace EssayOverview
