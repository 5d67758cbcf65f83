#pragma once

#include <QString>
#include <QStringList>

// The files of a practice in the working folder, each named with the student's id in front.
namespace PracticeFiles {

// The answer file, rewritten at every answer.
QString answerList(const QString &userId);
// The one-line rich-text seed of the checked paper.
QString seed(const QString &userId);
// The checked paper: rich text under ".doc" for the word-processor versions "11.0" and "12.0",
// PDF otherwise. The mail attaches the file by the same names.
QString checkedPaper(const QString &userId, bool richText);
// What leaving the practice removes besides the pictures.
QStringList leftOnLeaving(const QString &userId);

// The answer file's text: the student, the moment, and "k. ( answer ) | " for every item.
QString answerListText(const QString &userId, const QString &userName, const QString &moment,
                       const QStringList &answers);

} // namespace PracticeFiles
