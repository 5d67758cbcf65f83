#pragma once

#include <QString>
#include <QStringList>

// A line of the fill-in page's answer list: the blank's label, then the answer as typed. Blanks
// 1 to 9 are labelled "( k)", the others "(k)", so the label is four characters up to blank 99.
namespace FillAnswerLine {

QString label(int blank);
QString compose(int blank, const QString &answer);
// The answer of blank's line: the label that was written taken off (never a fixed four
// characters, which would cut an answer of blank 100 and above); a line too short to hold a
// label is the answer itself, trimmed.
QString answer(const QString &line, int blank);

// The blanks of the answer list (line k - 1 is blank k) without an answer.
int emptyCount(const QStringList &lines);

} // namespace FillAnswerLine
