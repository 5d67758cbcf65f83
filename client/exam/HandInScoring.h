#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How a handed-in paper is scored on the workstation: a choice is right when the trimmed key and
// the trimmed answer are the same text (no case folding, no partial credit); a blank is right
// when key and answer agree trimmed and in lower case. Also the texts of the hand-in's questions
// and of the result panel.
namespace HandInScoring {

struct ChoiceScore
{
    QStringList results; // "O" or "X" per item
    double total = 0;
    int right = 0;
    int wrong = 0;
};

struct FillScore
{
    QStringList storedLines; // the answer-list lines as stored: "X" for an empty one
    QStringList earned;      // points per blank as text, "0" when wrong
    QList<bool> right;
    double total = 0;
    int rightCount = 0;
    int wrongCount = 0;
};

ChoiceScore scoreChoices(const QStringList &keys, const QStringList &answers, const QList<double> &points);
// answerLines: the fill-in page's answer list, each line with its blank label.
FillScore scoreFill(const QStringList &keys, const QStringList &answerLines, const QList<double> &points);

// Candidates may hand in by the button from minute 30 on.
bool mayHandIn(int elapsedMinutes);
QString tooEarlyMessage();
// The last question before the hand-in.
QString confirmation(int unanswered);

// Minutes used: one more only when more than 30 seconds of the current minute have passed.
int examTime(int minutes, int seconds);
// The exam type as stored: "(待確)" added while fill-in or essay parts wait for a teacher.
QString examType(const QString &type, bool hasFillOrEssay);
// 12.5 → "12.5", 12 → "12".
QString shortest(double value);

// The result panel's two lines and its button.
struct ResultPanel
{
    QString choiceLine;
    QString fillLine;
    // The line that stands alone moves up to the place of the first.
    bool choiceLineMovedUp = false;
    bool fillLineMovedUp = false;
    QString button;
};
ResultPanel resultPanel(bool hasChoice, bool hasFill, double choiceTotal, double fillTotal, bool offersCheck);

} // namespace HandInScoring
