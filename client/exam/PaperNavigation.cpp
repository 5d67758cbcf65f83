/*
 * Works out messages and selector or question indexes from the arguments and two fixed lists. No
 * state is kept between calls, so the caller supplies the current position and applies the result.
 */
#include "PaperNavigation.h"

#include "text/Trim.h"

#include <algorithm>
#include <QStringList>

namespace PaperNavigation {

QString lastItemMessage(const PaperParts &parts, LastItemBy way)
{
    // Tested before the single parts, because either of those tests would also match here and
    // leave one part unmentioned.
    if (parts.fill && parts.essay)
        return way == LastItemBy::NextButton
                   ? QStringLiteral("已到選擇題最後一題，本試卷尚有填充及問答題!")
                   : QStringLiteral("已到選擇題最後一題，本試卷尚有填充題及問答題!");
    if (parts.essay)
        return QStringLiteral("已到選擇題最後一題，本試卷尚有問答題!");
    if (parts.fill)
        return QStringLiteral("已到選擇題最後一題，本試卷尚有填充題!");
    return QStringLiteral("已到選擇題最後一題");
}

int blankFromSelection(const QString &selection, int blanks)
{
    QString number = selection;
    // Each of these characters becomes two spaces and Trim drops those at the ends, so "(3)" gives
    // "3". Inside a number the spaces stay, so "1_2" fails in toInt.
    for (const QChar c : {QLatin1Char('('), QLatin1Char(')'), QLatin1Char('_')})
        number.replace(c, QStringLiteral("  "));
    bool isNumber = false;
    const int k = xumexam::Trim(number).toInt(&isNumber);
    // With 5 blanks, "3" gives 2, while "0" and "6" give -1.
    return isNumber && k >= 1 && k <= blanks ? k - 1 : -1;
}

int essayIndex(EssayMove move, int current, int questions)
{
    // Kept at 0 for a paper without questions, so Next and Last do not return -1.
    const int last = std::max(0, questions - 1);
    switch (move) {
    case EssayMove::First:
        return 0;
    case EssayMove::Prior:
        return std::max(0, current - 1);
    case EssayMove::Next:
        return std::min(last, current + 1);
    case EssayMove::Last:
        return last;
    }
    return current;
}

namespace {

// The position in this list is the selector index, so the order matters in both directions.
const QStringList kAnswers = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                              QStringLiteral("D")};
const QStringList kMarks = {QStringLiteral("▲"), QStringLiteral("●"), QStringLiteral("■")};

} // namespace

int answerIndex(const QString &answer)
{
    return int(kAnswers.indexOf(answer));
}

QString answerOfIndex(int index)
{
    // value() gives an empty string for an index outside the list, such as the -1 of answerIndex.
    return kAnswers.value(index);
}

int markIndex(const QString &mark, bool noMarkEntry)
{
    const int index = int(kMarks.indexOf(mark));
    if (index >= 0)
        return index;
    return noMarkEntry ? NoMarkEntry : -1;
}

} // namespace PaperNavigation
