/*
 * Builds the names and the text lines of the answer files, without touching the disk. Names are
 * the candidate's id plus a fixed ending, with the time's digits in the timed ones. The line
 * builders take the exam and candidate from the session and the moment of answering from the
 * caller, so the same input gives the same lines. Wording, spacing and empty lines differ between
 * the plain and the timed form, so the two builders of a pair are not interchangeable.
 */
#include "AnswerFiles.h"

#include "ClientModuleUnit1.h"
#include "DateTimeText.h"
#include "text/TextLines.h"

using namespace xumexam;

namespace AnswerFiles {

namespace {

// Nothing is padded, so the length runs from three digits (0:00:00 gives 000) to six (23:59:59
// gives 235959).
QString timeDigits(const QTime &time)
{
    return QString::number(time.hour()) + QString::number(time.minute()) + QString::number(time.second());
}

// Puts the whole list on one line with a space after each entry, the last included: "a" and "b"
// give "a b ". An empty list gives an empty line.
QString joinedAnswerLines(const QStringList &answerLines)
{
    QString line;
    for (const QString &answer : answerLines)
        line += answer + QLatin1Char(' ');
    return line;
}

} // namespace

QString choiceName(const QString &userId)
{
    return userId + QStringLiteral("Choice.txt");
}

// A name of its own keeps the hand-in's file apart from the Choice.txt rewritten during the exam.
QString choiceEndName(const QString &userId)
{
    return userId + QStringLiteral("Choice_End.txt");
}

QString fillName(const QString &userId)
{
    return userId + QStringLiteral("Fill.txt");
}

QString timedFillName(const QString &userId, const QTime &serverTime)
{
    return userId + QStringLiteral("Fill_") + timeDigits(serverTime) + QStringLiteral(".txt");
}

QString quizName(const QString &userId)
{
    return userId + QStringLiteral("Quiz.txt");
}

QString timedQuizName(const QString &userId, const QTime &serverTime)
{
    return userId + QStringLiteral("Quiz_") + timeDigits(serverTime) + QStringLiteral(".txt");
}

// Uses the same dateTimeText() as the printing time on the checked paper, so both show a time
// alike.
QString timestamp(const QDateTime &at)
{
    return dateTimeText(at);
}

QStringList choiceLines(const TCM1 &session, const QString &course, const QString &type,
                        const QStringList &answers, const QDateTime &at)
{
    QStringList lines{
        QStringLiteral("學年度: ") + QString::number(session.ExamYear) + QLatin1Char('-') +
            QString::number(session.ExamSemester) + QStringLiteral("  科目: ") + course +
            QStringLiteral("  考試類別: ") + type,
        QStringLiteral("學號: ") + session.UserID + QStringLiteral("  姓名: ") + session.UserName +
            QStringLiteral(" 填答時間: ") + timestamp(at) + QStringLiteral("  試卷編號: ") +
            QString::number(session.Examid),
        QStringLiteral("試卷版本: ") + session.TestVersion,
    };
    QString pieces;
    // k is the number shown, from 1, and the answer sits at k - 1. An unanswered item still gets
    // its place, with nothing between the brackets.
    for (int k = 1; k <= answers.size(); ++k) {
        pieces += QString::number(k) + QStringLiteral(". ") + QStringLiteral("( ") + answers.at(k - 1) +
                  QStringLiteral(" ) |  ");
        // The line keeps its own break, so an empty line follows each full line of ten.
        if (k % 10 == 0) {
            lines << pieces + QStringLiteral("\r\n");
            pieces.clear();
        }
    }
    // Holds what is left after the last full ten: 12 answers give one line for 1 to 10 and this
    // one for 11 and 12. With 10 or 20 answers, or none, it is empty but still added.
    lines << pieces;
    return lines;
}

// The answers share one line here, and the list ends with an empty entry; the timed form puts its
// empty entries around the heading instead.
QStringList fillLines(const TCM1 &session, const QStringList &answerLines, const QDateTime &at)
{
    return {QStringLiteral("試卷編號: ") + QString::number(session.Examid) + QStringLiteral("試卷版本: ") +
                session.TestVersion + QStringLiteral("  考生姓名: ") + session.UserName +
                QStringLiteral(" 填答時間: ") + timestamp(at),
            QStringLiteral("考生填充答案: "), joinedAnswerLines(answerLines), QString()};
}

QStringList timedFillLines(const TCM1 &session, const QStringList &answerLines, const QDateTime &at)
{
    return {QStringLiteral("試卷編號: ") + QString::number(session.Examid) + QStringLiteral(" 試卷版本: ") +
                session.TestVersion + QStringLiteral("  考生姓名: ") + session.UserName +
                QStringLiteral("  填答時間: ") + timestamp(at),
            QString(), QStringLiteral("考生填充答案:"), QString(), joinedAnswerLines(answerLines)};
}

// The overview keeps its own line division below the two heading lines.
QStringList quizLines(const TCM1 &session, const QString &overview, const QDateTime &at)
{
    return QStringList{QStringLiteral("試卷編號: ") + QString::number(session.Examid) +
                           QStringLiteral(" 試卷版本: ") + session.TestVersion +
                           QStringLiteral("考生姓名: ") + session.UserName + QStringLiteral(" 填答時間: ") +
                           timestamp(at),
                       QStringLiteral("問答題考生答案")} +
           TextLines::split(overview);
}

QStringList timedQuizLines(const TCM1 &session, const QString &overview, const QDateTime &at)
{
    return QStringList{QStringLiteral("試卷編號: ") + QString::number(session.Examid) +
                           QStringLiteral("  試卷版本: ") + session.TestVersion +
                           QStringLiteral(" 考生姓名: ") + session.UserName + QStringLiteral(" 填答時間: ") +
                           timestamp(at),
                       QStringLiteral("問答題考生答案:"), QString()} +
           TextLines::split(overview);
}

} // namespace AnswerFiles
