/*
 * Makes the names and the answer text of a practice from the values passed in. Nothing here
 * touches the disk; callers such as PracticeCheck place the names in the working folder.
 */
#include "PracticeFiles.h"

namespace PracticeFiles {

QString answerList(const QString &userId)
{
    return userId + QStringLiteral("AnsList.doc");
}

QString seed(const QString &userId)
{
    return userId + QStringLiteral("Exam.doc");
}

QString checkedPaper(const QString &userId, bool richText)
{
    return userId + (richText ? QStringLiteral("ExamPaper.doc") : QStringLiteral("ExamPaper.pdf"));
}

QStringList leftOnLeaving(const QString &userId)
{
    // Both forms of the checked paper are listed, since the id alone does not tell which was
    // written.
    return {checkedPaper(userId, false), checkedPaper(userId, true), userId + QStringLiteral("image1.bmp"),
            userId + QStringLiteral("NaExam.doc"), userId + QStringLiteral("NaExam.Pdf")};
}

QString answerListText(const QString &userId, const QString &userName, const QString &moment,
                       const QStringList &answers)
{
    QString text = QStringLiteral("學號: ") + userId + QStringLiteral("  姓名: ") + userName +
                   QStringLiteral("回答時間: ") + moment + QStringLiteral("\r\n");
    // The answers "A" and "" give "1. ( A ) | 2. (  ) | "; an unanswered item keeps its number.
    for (int k = 1; k <= answers.size(); ++k)
        text += QString::number(k) + QStringLiteral(". ") + QStringLiteral("( ") + answers.at(k - 1) +
                QStringLiteral(" ) | ");
    return text;
}

} // namespace PracticeFiles
