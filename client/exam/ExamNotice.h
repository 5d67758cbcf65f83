#pragma once

#include "PaperParts.h"

#include <QString>

// What a paper tells the candidate about itself: its parts with their points, whether the
// teacher mails the checked paper, whether the items are shown again after the exam.
namespace ExamNotice {

// items: the number of multiple-choice items; choicePoints is shown rounded, halves to even.
// Empty for a paper without any part.
QString notice(const PaperParts &parts, int items, double choicePoints, int fillPoints, int essayPoints);
QString mailNotice(int isEmail);
QString checkingNotice(int isCheck);
// The information line: the three notices numbered.
QString informationLine(const QString &notice, const QString &mailNotice, const QString &checkingNotice);

} // namespace ExamNotice
