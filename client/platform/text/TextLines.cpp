/*
 * Splits text at any of the three line breaks and joins lines with one chosen ending.
 */
#include "text/TextLines.h"

#include <QRegularExpression>

namespace xumexam {

QStringList TextLines::split(const QString &text)
{
    // CR LF stands first, or it would count as two breaks.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // "a\n\n" gives "a" and one empty line; empty text gives no lines.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString TextLines::join(const QStringList &lines, LineEnding ending)
{
    const QLatin1String lineEnd = ending == LineEnding::CrLf ? QLatin1String("\r\n") : QLatin1String("\n");
    QString text;
    for (const QString &line : lines)
        text += line + lineEnd;
    return text;
}

} // namespace xumexam
