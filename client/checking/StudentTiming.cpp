/*
 * Turns one student's item views into a text report and a table row. build walks the views once:
 * each view gives a report line, while those within the effective limit also feed the time sums
 * and the right and wrong counts. The same sums are then written twice, as the report's summary
 * and as cells, whose order must stay that of tableHeader. Nothing is kept between calls.
 */
#include "StudentTiming.h"

#include "text/Trim.h"

using ItemAnalysis::fixed2;
using ItemAnalysis::wide;
using xumexam::Trim;

namespace StudentTiming {

namespace {

// Turns a sum of milliseconds into seconds per view. Two views with 30000 ms together give 30000 /
// 1000.0 / 2 = 15. With no views the result is 0 instead of a division by zero, as for a student
// who has no wrong answer.
double perView(qint64 time, int views)
{
    return views > 0 ? time / 1000.0 / views : 0;
}

} // namespace

QString tableHeader()
{
    return QStringLiteral(
        "學號\t姓名\t科目\t考試類型\t選擇題題數\t選擇題總分\t瀏覽試題總次數\t有效答題(選擇題)總時間\t"
        "平均每題有效答題時間\t選擇題成績\t答對題數瀏覽\t答對每題平均時間\t答錯題數瀏覽\t"
        "答錯題每題平均時間");
}

Result build(const Exam &exam, const QString &userid, const QString &name, double choicePoints,
             const QVector<ItemAnalysis::View> &views)
{
    Result result;
    // Without views both report and cells stay empty, so a caller must not expect fourteen cells
    // here.
    if (views.isEmpty())
        return result;
    qint64 time = 0;
    qint64 rightTime = 0;
    qint64 wrongTime = 0;
    int effective = 0;
    int right = 0;
    int wrong = 0;
    QStringList viewLines;
    for (const ItemAnalysis::View &view : views) {
        // Both sides are trimmed, so padding blanks do not turn a right answer into a wrong one.
        const bool isRight = Trim(view.ans) == Trim(view.sans);
        viewLines << view.itemId.rightJustified(8) + QLatin1Char('\t') + wide(view.clicktime / 1000.0, 8) +
                         QStringLiteral("\t\t") + Trim(view.ans).rightJustified(8) + QLatin1Char('\t') +
                         Trim(view.sans).rightJustified(8) + QLatin1Char('\t') +
                         QString(isRight ? QStringLiteral("O") : QStringLiteral("X")).rightJustified(8);
        // The line is already in the report at this point; a view over the limit is just kept out
        // of the sums. A view of exactly the limit still counts. So right + wrong equals
        // effective, which can be less than views.size().
        if (view.clicktime > ItemAnalysis::EffectiveViewLimit)
            continue;
        ++effective;
        time += view.clicktime;
        (isRight ? right : wrong) += 1;
        (isRight ? rightTime : wrongTime) += view.clicktime;
    }
    const QString summary[3] = {
        QStringLiteral("瀏覽試題次數: ") + QString::number(views.size()).rightJustified(8) +
            QStringLiteral("\t有效答題(選擇題)總時間: ") + wide(time / 60000.0, 8) +
            QStringLiteral(" 分\t平均每題有效答題時間: ") + wide(perView(time, effective), 8) +
            QStringLiteral(" 秒"),
        QStringLiteral("選擇題成績: ") + wide(choicePoints, 8) + QStringLiteral("\t答對題數瀏覽: ") +
            QString::number(right).rightJustified(8) + QStringLiteral(" 次\t答對每題平均時間: ") +
            wide(perView(rightTime, right), 8) + QStringLiteral(" 秒"),
        QStringLiteral("答錯題數瀏覽: ") + QString::number(wrong).rightJustified(8) +
            QStringLiteral(" 次\t答錯題每題平均時間: ") + wide(perView(wrongTime, wrong), 8) +
            QStringLiteral(" 秒")};
    QStringList lines{QString(57, QLatin1Char('=')),
                      QStringLiteral("姓名: ") + name + QStringLiteral("\t學號: ") + userid,
                      QStringLiteral("科目: ") + exam.course + QStringLiteral("\t考試類型: ") + exam.type +
                          QStringLiteral("\t選擇題題數: %1\t選擇題總分: ").arg(exam.itemCount) +
                          fixed2(exam.pointTotal),
                      summary[0],
                      summary[1],
                      summary[2],
                      QString(),
                      QStringLiteral("試題編號\t答題時間(秒)\t答案\t回答\t對錯"),
                      QString(57, QLatin1Char('='))};
    result.report = (lines + viewLines).join(QLatin1Char('\n'));
    // The total time is in minutes and the averages in seconds: 30000 ms over two views gives 0.5
    // and 15.
    result.cells = QStringList{userid,
                               name,
                               exam.course,
                               exam.type,
                               QString::number(exam.itemCount),
                               fixed2(exam.pointTotal),
                               QString::number(views.size()),
                               fixed2(time / 60000.0),
                               fixed2(perView(time, effective)),
                               fixed2(choicePoints),
                               QString::number(right),
                               fixed2(perView(rightTime, right)),
                               QString::number(wrong),
                               fixed2(perView(wrongTime, wrong))};
    return result;
}

} // namespace StudentTiming
