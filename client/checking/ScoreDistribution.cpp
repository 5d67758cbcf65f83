/*
 * Turns an exam's stored scores into a ten-bar chart and a tab-separated text report. build makes
 * one pass over the rows, writing a report line and counting the band for each, then fills the
 * chart from the counts. With more than one row it also works out average, deviation and extremes
 * and puts them above the lines. band alone decides which band a score belongs to, and bandX gives
 * a caller the x of the bar that a score falls under.
 */
#include "ScoreDistribution.h"

#include "HandInScoring.h"
#include "ItemAnalysis.h"
#include "text/NumberText.h"
#include "text/Trim.h"

#include <cmath>

using ItemAnalysis::fixed2;
using xumexam::Trim;

namespace ScoreDistribution {

namespace {

// The result indexes counts in build, so it must stay within 0 to 9: 87.5 gives 8, 100 would give
// 10 and is held at 9, and negative values, infinities and NaN fall into 0.
int band(double value)
{
    if (!std::isfinite(value) || value < 10)
        return 0;
    return std::min(9, int(value / 10));
}

} // namespace

double bandX(double value)
{
    // Must agree with the bar positions set in build: 87.5 lies at 80, and 4 lies at 5.
    const int b = band(value);
    return b == 0 ? 5 : b * 10;
}

Result build(Kind kind, const QVector<Row> &rows, double choiceTotal, const QString &course,
             const QString &type)
{
    Result result;
    const bool total = kind == Total;
    // The negated test also refuses a first total that is NaN. Only the first row is looked at, so
    // the order of the rows matters here.
    if (rows.isEmpty() || (total && !(rows.first().value >= 1))) {
        result.failure = total ? QStringLiteral("目前尚無該科學生成績或未加總分!")
                               : QStringLiteral("目前尚無該科學生成績!");
        return result;
    }
    QStringList lines;
    lines << (kind == ChoiceById      ? QStringLiteral("學號\t姓名\t分數")
              : kind == ChoiceByScore ? QStringLiteral("學號\t\t姓名\t分數")
                                      : QStringLiteral("學號\t姓名\t總分"));
    int counts[10] = {};
    QVector<double> values;
    QVector<double> times;
    for (const Row &row : rows) {
        // A value that is not finite is listed and averaged as 0, so it cannot turn the mean into
        // NaN.
        const double value = std::isfinite(row.value) ? row.value : 0;
        lines << Trim(row.userid) + QLatin1Char('\t') + Trim(row.name) + QLatin1Char('\t') +
                     HandInScoring::shortest(value);
        ++counts[band(value)];
        values << value;
        times << row.examTime;
    }
    for (int b = 0; b < 10; ++b) {
        const QString range = b == 0   ? QStringLiteral("<10")
                              : b == 9 ? QStringLiteral("≥90")
                                       : QStringLiteral("%1~<%2").arg(b * 10).arg(b * 10 + 10);
        result.chart.bars << AnalysisChart::Bar{b == 0 ? 5.0 : b * 10.0, double(counts[b]), range};
    }
    result.chart.counts = true;
    result.chart.titleSize = 14;
    result.chart.leftAxis = QStringLiteral("分布次數");
    result.chart.bottomAxis = QStringLiteral("分數級距");
    // A single row leaves the chart without a title and the report without statistics.
    if (rows.size() > 1) {
        const double average = ItemAnalysis::mean(values);
        const QString spread = fixed2(average) + QStringLiteral("±") +
                               fixed2(ItemAnalysis::deviation(values, average)) + QStringLiteral(" 分");
        result.chart.title = total ? QStringLiteral("總平均: ") + spread
                                   : QStringLiteral("選擇題配分: ") + fixed2(choiceTotal) +
                                         QStringLiteral("\t選擇題總平均: ") + spread;
        const double highest = *std::max_element(values.cbegin(), values.cend());
        const double lowest = *std::min_element(values.cbegin(), values.cend());
        const QString asterisks(kind == ChoiceByScore ? 44 : 58, QLatin1Char('*'));
        QStringList head{asterisks,
                         QStringLiteral("考試科目: ") + course + QStringLiteral("\t考試類型: ") + type,
                         QStringLiteral("共計有: %1 筆成績  ").arg(rows.size()) + result.chart.title};
        if (total) {
            head << QStringLiteral("總分最高分: ") + fixed2(highest) + QStringLiteral("\t總分最低分: ") +
                        fixed2(lowest);
        } else {
            head << QStringLiteral("選擇題最高分: ") + fixed2(highest) + QStringLiteral("\t選擇題最低分: ") +
                        fixed2(lowest) + QStringLiteral("\t平均考試時間: ") +
                        QString::number(xumexam::NumberText::roundHalfEven(ItemAnalysis::mean(times)));
        }
        head << asterisks;
        lines = head + lines;
    }
    result.report = lines.join(QLatin1Char('\n'));
    return result;
}

} // namespace ScoreDistribution
