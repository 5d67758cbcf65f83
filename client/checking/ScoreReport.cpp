/*
 * Turns score rows into a display table and report lines in one pass, with a second pass for the
 * deviation, which needs the finished mean. The same formatted cells feed both the table and the
 * data lines, so screen and file agree. csv then joins such lines into bytes, and belowPass judges
 * a formatted total read back from the table.
 */
#include "ScoreReport.h"

#include "text/CodePage.h"
#include "text/NumberText.h"
#include "text/Trim.h"

#include <cmath>

using xumexam::NumberText;

namespace ScoreReport {

Report build(const QVector<Row> &rows)
{
    Report report;
    report.table << QStringList{QStringLiteral("學號"),     QStringLiteral("姓名"),
                                QStringLiteral("選擇分數"), QStringLiteral("填充分數"),
                                QStringLiteral("問答分數"), QStringLiteral("總分")};
    const int n = rows.size();
    double lowest = 1000;
    double highest = 0;
    double sum = 0;
    qint64 timeSum = 0;
    qint64 minuteSum = 0;
    // Held back until the end because the statistics lines, known only after the loop, come before
    // the data.
    QStringList dataLines;
    for (const Row &row : rows) {
        const QStringList cells{xumexam::Trim(row.userid),           xumexam::Trim(row.name),
                                NumberText::twoDecimals(row.choice), NumberText::twoDecimals(row.fill),
                                NumberText::twoDecimals(row.essay),  NumberText::twoDecimals(row.total)};
        report.table << cells;
        dataLines << cells.join(QStringLiteral(", "));
        lowest = std::min(lowest, row.total);
        highest = std::max(highest, row.total);
        sum += row.total;
        timeSum += row.examTime;
        minuteSum += row.examMinute;
    }
    const double mean = n > 0 ? sum / n : 0;
    QString deviation = QStringLiteral("0");
    // Dividing by n - 1 needs two rows. Totals 60 and 80 have mean 70 and squares 200, giving the
    // root of 200 / 1, 14.14.
    if (n > 1) {
        double squares = 0;
        for (const Row &row : rows)
            squares += (row.total - mean) * (row.total - mean);
        deviation = NumberText::twoDecimals(std::sqrt(squares / (n - 1)));
    }
    report.lines << QStringLiteral("考生人數: %1, 最低分: %2, 最高分: %3, 平均值: %4, 標準差: %5")
                        .arg(n)
                        .arg(NumberText::twoDecimals(lowest), NumberText::twoDecimals(highest),
                             NumberText::twoDecimals(mean), deviation);
    report.lines << QStringLiteral("平均繳卷時間: %1 分, 選擇題完成平均時間: %2 分")
                        .arg(NumberText::twoDecimals(n > 0 ? double(timeSum) / n : 0),
                             NumberText::twoDecimals(n > 0 ? double(minuteSum) / n : 0));
    report.lines << QStringLiteral("學號, 姓名, 選擇分數, 填充分數, 問答分數, 總分");
    report.lines << dataLines;
    return report;
}

bool belowPass(const QString &totalText)
{
    bool ok = false;
    // Without the ok flag, text that fails to parse would read as 0 and count as below 60; the
    // heading of the column is such text.
    const double total = xumexam::Trim(totalText).toDouble(&ok);
    return ok && total < 60;
}

QByteArray csv(const QStringList &lines, const xumexam::CodePage &codePage)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return codePage.fromUnicode(text);
}

} // namespace ScoreReport
