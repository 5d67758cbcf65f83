/*
 * Compares keys with answers position by position and collects marks, totals and counts in one
 * pass, without touching the server or the screen. The keys set the length of each result, so the
 * lists stay parallel to the paper even when answers or points are shorter. The other functions
 * turn plain numbers into the texts and minutes that the hand-in stores or shows.
 */
#include "HandInScoring.h"

#include "FillAnswerLine.h"
#include "text/NumberText.h"
#include "text/Trim.h"

using namespace xumexam;

namespace HandInScoring {

ChoiceScore scoreChoices(const QStringList &keys, const QStringList &answers, const QList<double> &points)
{
    ChoiceScore score;
    for (int i = 0; i < keys.size(); ++i) {
        // An answer missing at the end of the list is compared as empty text instead of being read
        // out of range.
        const bool right = Trim(keys.at(i)) == Trim(answers.value(i));
        score.results << (right ? QStringLiteral("O") : QStringLiteral("X"));
        if (right) {
            score.total += points.value(i);
            ++score.right;
        } else {
            ++score.wrong;
        }
    }
    return score;
}

FillScore scoreFill(const QStringList &keys, const QStringList &answerLines, const QList<double> &points)
{
    FillScore score;
    for (int i = 0; i < keys.size(); ++i) {
        const QString line = answerLines.value(i);
        score.storedLines << (line.isEmpty() ? QStringLiteral("X") : line);
        const QString answer = line.isEmpty() ? QString() : FillAnswerLine::answer(line, i + 1);
        // The test for an empty line keeps a blank without a line wrong even if its key is empty
        // too. A line holding just its label is not empty: it is stored as it stands, and its
        // answer is the empty text.
        const bool right = !line.isEmpty() && Trim(keys.at(i)).toLower() == Trim(answer).toLower();
        score.right << right;
        score.earned << (right ? shortest(points.value(i)) : QStringLiteral("0"));
        if (right) {
            score.total += points.value(i);
            ++score.rightCount;
        } else {
            ++score.wrongCount;
        }
    }
    return score;
}

bool mayHandIn(int elapsedMinutes)
{
    return elapsedMinutes >= 30;
}

QString tooEarlyMessage()
{
    return QStringLiteral("尚未達到可以交卷時間! 請繼續作答或細心檢查答案!");
}

QString confirmation(int unanswered)
{
    const QString prefix = unanswered > 0 ? QStringLiteral("選擇題尚有 ") + QString::number(unanswered) +
                                                QStringLiteral(" 題未作答， ")
                                          : QString();
    return prefix + QStringLiteral("你確定要繳交試卷嗎? ");
}

int examTime(int minutes, int seconds)
{
    // Dividing by 60.0 keeps the fraction: 40 minutes 31 seconds is about 40.52 and gives 41,
    // while 40 minutes 30 seconds is 40.5 and gives 40.
    return int(NumberText::roundHalfEven(minutes + seconds / 60.0));
}

QString examType(const QString &type, bool hasFillOrEssay)
{
    return hasFillOrEssay ? type + QStringLiteral("(待確)") : type;
}

QString shortest(double value)
{
    // Fifteen significant digits hide binary rounding noise: a sum of 0.1 and 0.2 prints as "0.3".
    return QString::number(value, 'g', 15);
}

ResultPanel resultPanel(bool hasChoice, bool hasFill, double choiceTotal, double fillTotal, bool offersCheck)
{
    ResultPanel panel;
    const QString fillLine = QStringLiteral("填充題得分: ") + NumberText::twoDecimals(fillTotal);
    // With choice items the first line is always filled, and the fill-in score takes the second if
    // there is one. Without them the second line stands alone, holding the fill-in score or the
    // note that the essays await the teacher.
    if (hasChoice) {
        panel.choiceLine = QStringLiteral("選擇題得分: ") + NumberText::twoDecimals(choiceTotal);
        panel.fillLine = hasFill ? fillLine : QString();
        panel.choiceLineMovedUp = !hasFill;
    } else {
        panel.fillLine = hasFill ? fillLine : QStringLiteral("僅問答題待老師核分");
        panel.fillLineMovedUp = true;
    }
    panel.button = offersCheck ? QStringLiteral("核對答案") : QStringLiteral("關  閉");
    return panel;
}

} // namespace HandInScoring
