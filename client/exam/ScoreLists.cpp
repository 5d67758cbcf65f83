/*
 * Builds the lines of the multiple-choice and the fill-in score list, and the names they are saved
 * under. Both builders walk the keys in order, take the answer and the points at the same index,
 * and add up the points of right items for the closing line. They share the candidate header and
 * the verdict columns; they differ in how key and answer are compared and in the paper version
 * that the choice list adds. Nothing is written to disk here.
 */
#include "ScoreLists.h"

#include "ClientModuleUnit1.h"
#include "HandInScoring.h"
#include "text/NumberText.h"
#include "text/Trim.h"

using namespace xumexam;

namespace ScoreLists {

namespace {

const QString kTab = QStringLiteral("\t");

QString header(const TCM1 &session)
{
    return QStringLiteral("學號: ") + session.UserID + kTab + QStringLiteral("姓名: ") + session.UserName +
           kTab + QStringLiteral("試卷編號: ") + QString::number(session.Examid);
}

QString verdict(bool right, double points)
{
    // A wrong item shows 0 whatever it was worth, in step with the total, to which right items
    // alone add.
    return right ? kTab + QStringLiteral("O") + kTab + HandInScoring::shortest(points) + QStringLiteral(" 分")
                 : kTab + QStringLiteral("X") + kTab + QStringLiteral("0") + QStringLiteral(" 分");
}

} // namespace

QString choiceName(const QString &userId, bool temporary)
{
    return userId + (temporary ? QStringLiteral("ChoiceScoreTemp.txt") : QStringLiteral("ChoiceScore.txt"));
}

QString fillName(const QString &userId, bool temporary)
{
    return userId + (temporary ? QStringLiteral("FillScoreTemp.txt") : QStringLiteral("FillScore.txt"));
}

QStringList choiceLines(const TCM1 &session, const QStringList &keys, const QStringList &answers,
                        const QList<double> &points)
{
    QStringList lines{header(session) + kTab + QStringLiteral("版本: ") + session.TestVersion,
                      QStringLiteral("標準答案\t學生答案\t核對結果\t得分")};
    double total = 0;
    for (int k = 1; k <= keys.size(); ++k) {
        // k stays within keys, so at() is in range; answers and points may be shorter, and value()
        // then yields an empty answer or 0 points. Blanks around key or answer do not count, but
        // upper and lower case differ.
        const bool right = Trim(keys.at(k - 1)) == Trim(answers.value(k - 1));
        if (right)
            total += points.value(k - 1);
        lines << QString::number(k) + QStringLiteral(". ") + keys.at(k - 1) + kTab + answers.value(k - 1) +
                     verdict(right, points.value(k - 1));
    }
    lines << QStringLiteral("選擇題得分: ") + NumberText::twoDecimals(total);
    return lines;
}

QStringList fillLines(const TCM1 &session, const QStringList &keys, const QStringList &answers,
                      const QList<double> &points)
{
    QStringList lines{header(session), QStringLiteral("標準答案\t學生答案\t核對結果\t得分")};
    double total = 0;
    for (int k = 1; k <= keys.size(); ++k) {
        const bool right = keys.at(k - 1).toUpper() == answers.value(k - 1).toUpper();
        if (right)
            total += points.value(k - 1);
        lines << QString::number(k) + QStringLiteral(". ") + keys.at(k - 1) + kTab + answers.value(k - 1) +
                     verdict(right, points.value(k - 1));
    }
    lines << QStringLiteral("填充題得分: ") + NumberText::twoDecimals(total);
    return lines;
}

} // namespace ScoreLists
