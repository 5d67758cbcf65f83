#pragma once

#include <QString>
#include <QStringList>

// The read-only overview of every essay answer, rebuilt as the candidate types: for each
// question "(q)  (配分: p 分)", "Ans:", the answer and two empty lines, every line break CR LF as
// the files and the checked paper keep it.
namespace EssayOverview {

QString build(const QStringList &points, const QStringList &answers);
// The line the overview scrolls to: the answer box's last line, trimmed, when it is in the
// overview; -1 otherwise.
int lineToShow(const QString &overview, const QString &answerBox);

} // namespace EssayOverview
