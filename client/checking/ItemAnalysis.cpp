/*
 * Turns an exam's item, answer and view rows into the report texts and chart data for its choice
 * questions. correctRates does the counting and fills one Rates whose per-item vectors share a
 * single index, the item's place in the input. answerTimes and itemChart read that result without
 * recomputing it, so they need an analysis that ended without a failure message. sortedReport
 * stands apart: it prints rates already held in the items and needs no analysis.
 */
#include "ItemAnalysis.h"

#include "text/NumberText.h"
#include "text/Trim.h"

#include <cmath>
#include <QHash>

using xumexam::NumberText;
using xumexam::Trim;

namespace ItemAnalysis {

namespace {

// The position in this array doubles as the slot in the option counts, the share vectors and
// Item::choices, so the order must stay A to D.
const QString kLetters[4] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                             QStringLiteral("D")};

// The comparison is exact, so "a", "AB" and an empty string give -1. Callers trim first and handle
// blanks themselves.
int letterIndex(const QString &letter)
{
    for (int i = 0; i < 4; ++i) {
        if (letter == kLetters[i])
            return i;
    }
    return -1;
}

// A zero total gives 0 instead of a division by zero. The 100.0 forces floating-point arithmetic:
// 1 of 3 gives 33.33, not 33.
double share(int count, int total)
{
    return total > 0 ? count * 100.0 / total : 0;
}

// The rows' indexes per item id, gathered in one pass: each item's narrowing is a look-up.
template <typename Row> QHash<QString, QVector<int>> byItem(const QVector<Row> &rows)
{
    QHash<QString, QVector<int>> groups;
    // Indexes are appended in rising order, so an item's rows keep their input order. They are
    // valid for the vector passed in and no other.
    for (int i = 0; i < rows.size(); ++i)
        groups[rows.at(i).itemId] << i;
    return groups;
}

QString stars(int count, QChar c = QLatin1Char('*'))
{
    return QString(count, c);
}

} // namespace

// NaN and infinity are written as zero, so a report never shows them.
QString fixed2(double value)
{
    return NumberText::twoDecimals(std::isfinite(value) ? value : 0);
}

// rightJustified pads but does not cut, so a number longer than the width keeps its digits and
// pushes the column out.
QString wide(double value, int width)
{
    return fixed2(value).rightJustified(width);
}

double mean(const QVector<double> &values)
{
    if (values.isEmpty())
        return 0;
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / values.size();
}

// The average must be the mean of the same values, as it is not recomputed here. For 40 and 60
// with average 50 the squares add up to 200, divided by 2 - 1, which gives 14.14.
double deviation(const QVector<double> &values, double average)
{
    if (values.size() < 2)
        return 0;
    double squares = 0;
    for (double v : values)
        squares += (v - average) * (v - average);
    return std::sqrt(squares / (values.size() - 1));
}

// Lower bounds are inclusive: 39.99 falls in band 0 and 40 in band 1. The result indexes the
// four-element band arrays in correctRates, so a new band means enlarging those too.
int rateBand(double rate)
{
    if (rate < 40)
        return 0;
    if (rate < 60)
        return 1;
    if (rate < 80)
        return 2;
    return 3;
}

// The cut at 70 exists here and not in rateBand: mean rates of 65 and 75 share a band there but
// get different verdicts.
QString verdict(double meanRate)
{
    if (meanRate < 40)
        return QStringLiteral("本試題經分析後難易度屬 [偏難程度]!");
    if (meanRate < 60)
        return QStringLiteral("本試題經分析後難易度屬 [適中偏難程度]");
    if (meanRate < 70)
        return QStringLiteral("本試題經分析後難易度屬 [適中且恰當程度]");
    if (meanRate < 80)
        return QStringLiteral("本試題經分析後難易度屬 [適中偏易程度]");
    return QStringLiteral("本試題經分析後難易度屬 [偏易程度]");
}

Rates correctRates(const ExamHead &exam, const QVector<Item> &items, const QVector<Answer> &answers,
                   const QVector<View> &views)
{
    Rates r;
    if (answers.isEmpty()) {
        r.failure = QStringLiteral("該考科尚無分析資料!");
        return r;
    }
    const int n = items.size();
    r.hasViews = !views.isEmpty();
    // The vectors get their full length here because the loop writes by index. An entry the loop
    // does not reach, such as the mean time of an item without an effective view, stays 0.
    for (QVector<double> *metric : {&r.a, &r.b, &r.c, &r.d, &r.blank, &r.rate, &r.viewMean})
        metric->fill(0, n);
    r.viewCount.fill(0, n);
    const QHash<QString, QVector<int>> answersOf = byItem(answers);
    const QHash<QString, QVector<int>> viewsOf = byItem(views);
    QStringList blocks;
    // The minimum cannot start from 0, since no time would fall below it. The first effective view
    // seeds it instead, and without any such view it stays 0.
    bool anyView = false;
    qint64 viewMin = 0;
    for (int k = 0; k < n; ++k) {
        const Item &item = items.at(k);
        r.ids << item.id;
        r.keys << item.key;
        const QVector<int> rows = answersOf.value(item.id);
        // Slots 0 to 3 hold the letters and slot 4 the blanks. An answer that is neither is
        // counted in no slot.
        int counts[5] = {0, 0, 0, 0, 0};
        for (int row : rows) {
            const QString answer = Trim(answers.at(row).answer);
            const int letter = letterIndex(answer);
            if (letter >= 0)
                ++counts[letter];
            else if (answer.isEmpty())
                ++counts[4];
        }
        // Percentages are taken over the recognised answers. With ten rows of which one holds some
        // other text, the shares divide by 9, while the block below prints the row count, 10.
        const int total = counts[0] + counts[1] + counts[2] + counts[3] + counts[4];
        // One item without a recognised answer ends the whole analysis. A fresh Rates is returned
        // because r already holds the figures of earlier items, and a failed result must carry
        // nothing but its message.
        if (total == 0) {
            Rates failed;
            failed.failure = QStringLiteral("分析資料不足!");
            return failed;
        }
        // Same order as counts, so one index reaches an option's count and its vector.
        QVector<double> *shares[5] = {&r.a, &r.b, &r.c, &r.d, &r.blank};
        for (int i = 0; i < 5; ++i)
            (*shares[i])[k] = share(counts[i], total);
        const QString key = Trim(item.key);
        // A key that is not a single letter A to D leaves the rate at its initial 0, and the block
        // then omits the correct-rate line.
        const int keyLetter = letterIndex(key);
        if (keyLetter >= 0)
            r.rate[k] = (*shares[keyLetter])[k];

        // Question and choice texts are joined with + and not run through arg, so a "%1" inside
        // them stays as written.
        QStringList block{QStringLiteral("試題編號: ") + item.id,
                          QStringLiteral("答題總數: %1").arg(rows.size()),
                          QStringLiteral("題目: ") + item.question};
        for (int i = 0; i < 4; ++i)
            block << kLetters[i] + QStringLiteral(". ") + item.choices[i];
        block << QStringLiteral("標準答案: ") + item.key;
        if (item.image > 0)
            block << QStringLiteral("★★★★★本題有未顯示圖片★★★★★");
        block << QStringLiteral("圖片內容在此頁不提供查詢");
        for (int i = 0; i < 4; ++i)
            block << QStringLiteral("答 %1 : %2 人(%3%)")
                         .arg(kLetters[i])
                         .arg(counts[i])
                         .arg(fixed2((*shares[i])[k]));
        block << QStringLiteral("未答 : %1 人(%2%)").arg(counts[4]).arg(fixed2(r.blank[k]));
        if (keyLetter >= 0)
            block << QStringLiteral("答對率: (%1%)").arg(fixed2(r.rate[k]));
        // The empty entry becomes the blank line between two items once the blocks are joined.
        block << QString();
        blocks << block;

        qint64 sum = 0;
        int effective = 0;
        for (int row : viewsOf.value(item.id)) {
            const qint64 time = views.at(row).clicktime;
            // A view of exactly the limit still counts. Views of 60000 and 200000 give a mean of
            // 60000 and a count of 1.
            if (time > EffectiveViewLimit)
                continue;
            sum += time;
            ++effective;
            r.viewMax = std::max(r.viewMax, time);
            viewMin = anyView ? std::min(viewMin, time) : time;
            anyView = true;
        }
        if (effective > 0) {
            // The cast keeps the fraction: 1000 and 2002 over three views would otherwise lose it,
            // as both operands are integers.
            r.viewMean[k] = double(sum) / effective;
            r.viewCount[k] = effective;
        }
    }
    r.viewMin = viewMin;

    int bands[4] = {0, 0, 0, 0};
    for (double rate : r.rate)
        ++bands[rateBand(rate)];
    const int banded = bands[0] + bands[1] + bands[2] + bands[3];
    // Items weigh the same however many answers they have: rates of 50 and 100 give 75.
    r.meanRate = mean(r.rate);
    r.rateDeviation = deviation(r.rate, r.meanRate);
    r.meanTime = mean(r.viewMean);
    r.timeDeviation = deviation(r.viewMean, r.meanTime);

    r.chart.titleSize = 10;
    r.chart.leftAxis = QStringLiteral("答對率分布次數");
    r.chart.bottomAxis = QStringLiteral("答對率級距");
    // Bar positions on the rate axis: the middle of each 20-wide band, with 30 standing for the
    // whole range below 40.
    const double xs[4] = {30, 50, 70, 90};
    const char *ranges[4] = {"<40%", "40%~60%", "60%~80%", "80%~100%"};
    for (int i = 0; i < 4; ++i)
        r.chart.bars << AnalysisChart::Bar{xs[i], double(bands[i]), QString::fromLatin1(ranges[i])};
    r.chart.counts = true;
    // The bars hold item counts, while the title gives the same bands as percentages of the items:
    // 3 of 4 items reads 75.00. share covers an empty item list.
    r.chart.title = QStringLiteral("答對率(%): ") + fixed2(r.meanRate) +
                    QStringLiteral("  分布 -> (<40%): ") + fixed2(share(bands[0], banded)) +
                    QStringLiteral("\t(40%~60%): ") + fixed2(share(bands[1], banded)) +
                    QStringLiteral("\t    (60%~80%): ") + fixed2(share(bands[2], banded)) +
                    QStringLiteral("\t(<=100%): ") + fixed2(share(bands[3], banded)) +
                    QStringLiteral("   試題數: %1").arg(banded);

    // Built after the loop because it prints the means. Times are kept in milliseconds and divided
    // by 1000 for the text.
    QStringList head{stars(48),
                     QStringLiteral("科目名稱: ") + exam.course + QStringLiteral("  考試類型: ") + exam.type,
                     QStringLiteral("總分析題數: %1  試卷編號: ").arg(n) + exam.examid,
                     QStringLiteral("平均答對率: ") + fixed2(r.meanRate) + QStringLiteral("%  標準差: ") +
                         fixed2(r.rateDeviation),
                     QStringLiteral("平均每題使用時間: ") + fixed2(r.meanTime / 1000) +
                         QStringLiteral(" 秒  標準差: ") + fixed2(r.timeDeviation / 1000),
                     stars(48)};
    r.report = (head + blocks).join(QLatin1Char('\n'));
    r.verdict = verdict(r.meanRate);
    return r;
}

// Both the order and the rates are taken as given; nothing is sorted or calculated here.
QString sortedReport(const QVector<Item> &items, double correctTR)
{
    QStringList lines{stars(60), QStringLiteral("選擇題共有: %1 題").arg(items.size()),
                      QStringLiteral("試卷之總體答對率: ") + fixed2(correctTR), stars(60)};
    for (const Item &item : items) {
        lines << QStringLiteral("試題編號: ") + item.id << QStringLiteral("題目 ") + Trim(item.question);
        for (int i = 0; i < 4; ++i)
            lines << kLetters[i] + QStringLiteral(".") + Trim(item.choices[i]);
        lines << QStringLiteral("答案") + item.key;
        if (item.image > 0)
            lines << QStringLiteral("★★★★★本題有未顯示圖片★★★★★");
        lines << QStringLiteral("圖片內容在此頁不提供查詢")
              << QStringLiteral("答對率: ") + fixed2(item.correctR) << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

TimeView answerTimes(const Rates &rates)
{
    TimeView view;
    QVector<double> counts;
    int most = 0;
    int fewest = 10000;
    for (int count : rates.viewCount) {
        // Widened to double so that the shared mean and deviation can work on the counts.
        counts << count;
        most = std::max(most, count);
        fewest = std::min(fewest, count);
    }
    const double meanCount = mean(counts);
    const auto ten = [](double v) { return wide(v, 10); };
    const auto tenCount = [](int v) { return QString::number(v).rightJustified(10); };
    // viewMax and viewMin are integers, so they are divided by 1000.0 to keep the fraction: 1500
    // shows as 1.50.
    QStringList lines{stars(75, QLatin1Char('=')),
                      QStringLiteral("每題平均有效時間(秒): ") + ten(rates.meanTime / 1000) +
                          QStringLiteral("\t最大值(秒): ") + ten(rates.viewMax / 1000.0) +
                          QStringLiteral("\t最小值(秒): ") + ten(rates.viewMin / 1000.0) +
                          QStringLiteral("\t標準差: ") + ten(rates.timeDeviation / 1000),
                      QString(),
                      QStringLiteral("每題平均有效次數: ") + ten(meanCount) + QStringLiteral("\t最大值: ") +
                          tenCount(most) + QStringLiteral("\t最小值: ") + tenCount(fewest) +
                          QStringLiteral("\t標準差: ") + ten(deviation(counts, meanCount)),
                      QString(),
                      stars(75, QLatin1Char('=')),
                      QStringLiteral("試題編號\t答題平均有效時間(秒)\t答題有效次數\t答對率")};
    for (int k = 0; k < rates.ids.size(); ++k) {
        lines << rates.ids.at(k) + QLatin1Char('\t') + ten(rates.viewMean.at(k) / 1000) + QLatin1Char('\t') +
                     tenCount(rates.viewCount.at(k)) + QLatin1Char('\t') + ten(rates.rate.at(k))
              << QString();
        view.chart.bars << AnalysisChart::Bar{rates.ids.at(k).toDouble(), rates.viewMean.at(k) / 1000, {}};
    }
    view.report = lines.join(QLatin1Char('\n'));
    view.chart.titleSize = 10;
    view.chart.title = QStringLiteral("試卷選擇題數: %1\t每題平均有效答題時間(秒): ").arg(rates.ids.size()) +
                       fixed2(rates.meanTime / 1000);
    view.chart.leftAxis = QStringLiteral("秒");
    view.chart.bottomAxis = QStringLiteral("試題編號");
    return view;
}

// The number test comes before the line test, so text that fails both gets the first message.
// Success clears the message, and the pointer is written on each path, so it must not be null.
QString selectedId(const QString &selection, const QString &caretLine, bool anyLine, QString *message)
{
    bool ok = false;
    const QString id = Trim(selection);
    // Just the success flag is used. The id goes back as text, so leading zeros survive and it can
    // match Rates::ids, which itemChart compares as strings.
    id.toLongLong(&ok);
    if (!ok) {
        *message = QStringLiteral("DoubleClicks 數值並非試題編號!");
        return {};
    }
    if (!anyLine && !caretLine.contains(QStringLiteral("試題編號"))) {
        *message = QStringLiteral("請選擇試題編號!");
        return {};
    }
    message->clear();
    return id;
}

bool itemChart(const Rates &rates, const QString &id, AnalysisChart *chart)
{
    // An unknown id returns before the chart is touched, so the caller keeps what it had.
    const int k = int(rates.ids.indexOf(id));
    if (k < 0)
        return false;
    *chart = AnalysisChart();
    chart->titleSize = 14;
    chart->leftAxis = QStringLiteral("%");
    chart->bottomAxis = QStringLiteral("答 項");
    // One index fits these vectors because correctRates sizes them to the item count and appends
    // one id per item.
    const double shares[5] = {rates.a.at(k), rates.b.at(k), rates.c.at(k), rates.d.at(k), rates.blank.at(k)};
    for (int i = 0; i < 5; ++i)
        chart->bars << AnalysisChart::Bar{double(i + 1), shares[i],
                                          i < 4 ? kLetters[i] : QStringLiteral("未答")};
    chart->title = QStringLiteral("選擇題答題分析: 試題編號 ") + id + QStringLiteral("  答案:  ") +
                   rates.keys.at(k) + QStringLiteral("   答對率: ") + wide(rates.rate.at(k), 8) +
                   QStringLiteral("  平均答題時間: ") + wide(rates.viewMean.at(k) / 1000, 8) +
                   QStringLiteral(" 秒 ");
    return true;
}

} // namespace ItemAnalysis
