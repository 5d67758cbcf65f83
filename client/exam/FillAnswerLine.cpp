/*
 * Writes and reads the lines of the answer list; both directions build the label with the same
 * function, so they agree on its width.
 */
#include "FillAnswerLine.h"

#include "text/Trim.h"

namespace FillAnswerLine {

QString label(int blank)
{
    return blank <= 9 ? QStringLiteral("( %1)").arg(blank) : QStringLiteral("(%1)").arg(blank);
}

QString compose(int blank, const QString &answer)
{
    return label(blank) + answer;
}

QString answer(const QString &line, int blank)
{
    const QString written = label(blank);
    if (line.startsWith(written))
        return line.mid(written.size());
    // The line lacks this blank's own label: "ab" comes back whole, while "(12)x" read as blank 3
    // gives "x".
    return line.size() < 4 ? xumexam::Trim(line) : line.mid(4);
}

int emptyCount(const QStringList &lines)
{
    int empty = 0;
    for (int k = 1; k <= lines.size(); ++k) {
        if (answer(lines.at(k - 1), k).isEmpty())
            ++empty;
    }
    return empty;
}

} // namespace FillAnswerLine
