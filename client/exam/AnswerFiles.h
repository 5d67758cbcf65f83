#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TCM1;

// The answer files an attempt leaves in the working folder (and, for most, on the copy drives),
// line by line as the exam office reads them. Every name starts with the candidate's id; the
// timed names carry the server's hour, minute and second without leading zeros (14:05:09 → 1459).
namespace AnswerFiles {

QString choiceName(const QString &userId);
QString choiceEndName(const QString &userId);
QString fillName(const QString &userId);
QString timedFillName(const QString &userId, const QTime &serverTime);
QString quizName(const QString &userId);
QString timedQuizName(const QString &userId, const QTime &serverTime);

// The workstation's date and time as the files show it.
QString timestamp(const QDateTime &at);

// Choice.txt and Choice_End.txt: the header, then ten answers a line, each full line followed by
// an empty one. course and type are the header's texts.
QStringList choiceLines(const TCM1 &session, const QString &course, const QString &type,
                        const QStringList &answers, const QDateTime &at);
// Fill.txt; answerLines are the fill-in page's answer-list lines.
QStringList fillLines(const TCM1 &session, const QStringList &answerLines, const QDateTime &at);
QStringList timedFillLines(const TCM1 &session, const QStringList &answerLines, const QDateTime &at);
// Quiz.txt; overview is the essay overview as last rebuilt.
QStringList quizLines(const TCM1 &session, const QString &overview, const QDateTime &at);
QStringList timedQuizLines(const TCM1 &session, const QString &overview, const QDateTime &at);

} // namespace AnswerFiles
