/*
 * Rates each choice item and the paper as a whole by comparing the candidates with one another.
 * compute folds the answer rows into one record per candidate, and from those records derives the
 * totals, the reliability, the strong and weak groups, the item figures and the rates by position.
 * The table is built from these figures, and the tab-separated text from the table, so what is
 * shown agrees. csv encodes such a table and calculates nothing.
 */
#include "ItemStatistics.h"

#include "text/Trim.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <QMap>

using ItemAnalysis::fixed2;
using xumexam::Trim;

namespace ItemStatistics {

namespace {

// The length test keeps an answer such as "AB" from counting as A. Blank has its own slot, 4,
// while -1 marks text that belongs to no option. Callers trim first.
int optionIndex(const QString &answer)
{
    static const QString letters = QStringLiteral("ABCD");
    if (answer.isEmpty())
        return 4;
    if (answer.size() == 1 && letters.contains(answer.at(0)))
        return int(letters.indexOf(answer.at(0)));
    return -1;
}

// Both vectors are indexed like the items passed to compute. An item the candidate has no row for
// keeps right 0 and option -1, so it counts as not right but adds to no option's share.
struct Candidate
{
    QString userid;
    QVector<char> right; // per item
    QVector<int> option; // per item: 0-3 letters, 4 blank, -1 other or missing
    double points = 0;
    int count = 0;
};

double pearson(const QVector<double> &x, const QVector<double> &y)
{
    const int n = x.size();
    if (n < 2)
        return 0;
    const double mx = ItemAnalysis::mean(x);
    const double my = ItemAnalysis::mean(y);
    double sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    // If either side does not vary, as when everyone got the item right, the divisor would be 0;
    // the correlation is then reported as 0.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

QString csvField(const QString &field)
{
    // A field is quoted when it holds a comma, a quote or a line feed. Inner quotes are doubled: a
    // "b" becomes "a ""b""".
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

Result compute(const QVector<ItemAnalysis::Item> &items, const QVector<ItemAnalysis::Answer> &answers,
               const QHash<QString, int> &versions, const QHash<int, QStringList> &orders)
{
    Result result;
    const int k = items.size();
    QHash<QString, int> itemIndex;
    for (int i = 0; i < k; ++i)
        itemIndex.insert(items.at(i).id, i);

    // Candidates in the order of their first row; each item's row decides right or wrong once.
    QVector<Candidate> candidates;
    QHash<QString, int> candidateIndex;
    for (const ItemAnalysis::Answer &row : answers) {
        const auto item = itemIndex.constFind(row.itemId);
        // Rows for items outside the list are dropped before a candidate is created, so someone
        // with no other rows is not counted in n.
        if (item == itemIndex.cend())
            continue;
        auto found = candidateIndex.constFind(row.userid);
        if (found == candidateIndex.cend()) {
            // The map stores positions, not pointers, because appending to the vector may move its
            // records. The reference below is taken after the append for the same reason.
            found = candidateIndex.insert(row.userid, candidates.size());
            Candidate fresh;
            fresh.userid = row.userid;
            fresh.right.fill(0, k);
            fresh.option.fill(-1, k);
            candidates << fresh;
        }
        Candidate &candidate = candidates[*found];
        // If a candidate has several rows for one item, the last one read replaces the earlier
        // ones, for the option and the mark alike.
        candidate.option[*item] = optionIndex(Trim(row.answer));
        // Right as the row is marked, so the figures agree with the marks and points the teacher
        // sees, a second answer accepted or a key changed and re-scored included.
        candidate.right[*item] = Trim(row.result) == QLatin1String("O");
    }
    const int n = candidates.size();
    result.candidates = n;
    QVector<double> totals;
    // Two totals are kept: points weighs items by score and ranks the candidates, count is the
    // plain number right and feeds the mean, KR-20 and the rest-score. Two right items worth 2 and
    // 3 give points 5 and count 2.
    for (Candidate &candidate : candidates) {
        for (int i = 0; i < k; ++i) {
            if (candidate.right.at(i)) {
                candidate.points += items.at(i).score;
                ++candidate.count;
            }
        }
        totals << candidate.count;
    }
    result.meanScore = ItemAnalysis::mean(totals);
    result.scoreDeviation = ItemAnalysis::deviation(totals, result.meanScore);

    // KR-20 with the population variance of the number right, as its p·q terms are.
    double variance = 0;
    for (double t : totals)
        variance += (t - result.meanScore) * (t - result.meanScore);
    variance = n > 0 ? variance / n : 0;
    double pq = 0;
    for (int i = 0; i < k; ++i) {
        int right = 0;
        for (const Candidate &candidate : candidates)
            right += candidate.right.at(i);
        // The term p(1 - p) peaks at 0.25 when half are right and is 0 when all or none are.
        const double p = n > 0 ? double(right) / n : 0;
        pq += p * (1 - p);
    }
    // A single item or equal totals would divide by zero, so both figures then stay 0. Two
    // candidates with 2 and 0 right of two items give variance 1 and pq 0.5, hence KR-20 = 2 * (1
    // - 0.5) = 1 and an error of 0.
    if (k > 1 && variance > 0) {
        result.kr20 = double(k) / (k - 1) * (1 - pq / variance);
        // Rounding can lift KR-20 a hair above 1; the max keeps the square root from becoming NaN.
        result.sem = std::sqrt(variance) * std::sqrt(std::max(0.0, 1 - result.kr20));
    }

    QVector<int> ranked(n);
    std::iota(ranked.begin(), ranked.end(), 0);
    // The sort moves indexes, highest points first. Being stable, it leaves ties in first-row
    // order, which settles who falls inside a group at the cut.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](int a, int b) { return candidates.at(a).points > candidates.at(b).points; });
    // Rounded to the nearest whole: 10 candidates give groups of 3, 2 give groups of 1. Below two
    // candidates there is nothing to compare and the group is 0.
    const int group = n >= 2 ? std::max(1, int(std::lround(n * GroupShare))) : 0;
    result.groupSize = group;

    for (int i = 0; i < k; ++i) {
        ItemRow row;
        row.id = items.at(i).id;
        if (group > 0) {
            int upperRight = 0, lowerRight = 0;
            int upperOptions[5] = {}, lowerOptions[5] = {};
            // Walks the ranking from both ends at once, g places from the top and g from the
            // bottom.
            for (int g = 0; g < group; ++g) {
                const Candidate &high = candidates.at(ranked.at(g));
                const Candidate &low = candidates.at(ranked.at(n - 1 - g));
                upperRight += high.right.at(i);
                lowerRight += low.right.at(i);
                // -1 would index before the array. Such answers are skipped, so a group's five
                // percentages can add up to less than 100.
                if (high.option.at(i) >= 0)
                    ++upperOptions[high.option.at(i)];
                if (low.option.at(i) >= 0)
                    ++lowerOptions[low.option.at(i)];
            }
            // With groups of 3, 3 right above and 1 below give 0.67. The value is negative when
            // the lower group does better.
            row.discrimination = double(upperRight - lowerRight) / group;
            for (int o = 0; o < 5; ++o) {
                row.upper[o] = upperOptions[o] * 100.0 / group;
                row.lower[o] = lowerOptions[o] * 100.0 / group;
            }
        }
        QVector<double> x, rest;
        for (const Candidate &candidate : candidates) {
            x << candidate.right.at(i);
            // The item is taken out of the total, since it would otherwise correlate partly with
            // itself.
            rest << candidate.count - candidate.right.at(i);
        }
        row.pointBiserial = pearson(x, rest);
        // Without candidates both figures are 0, and the 0 alone would flag each item; n > 0
        // prevents that.
        row.flagged = n > 0 && (row.discrimination < LowDiscrimination || row.pointBiserial < 0);
        result.items << row;
        result.chart.bars << AnalysisChart::Bar{double(i + 1), row.discrimination, row.id};
    }

    QMap<int, QVector<int>> byVersion; // candidates per version, versions ascending
    for (int c = 0; c < n; ++c) {
        // A candidate without a known version is looked up as version 0 and left out here unless
        // orders has that version. The figures above still include such candidates.
        const int version = versions.value(candidates.at(c).userid, 0);
        if (orders.contains(version))
            byVersion[version] << c;
    }
    for (auto v = byVersion.cbegin(); v != byVersion.cend(); ++v) {
        const QStringList order = orders.value(v.key());
        for (int p = 0; p < order.size(); ++p) {
            const int i = itemIndex.value(order.at(p), -1);
            // An id that was not analysed gives no row, but p still advances, so the later items
            // keep their true positions in the paper.
            if (i < 0)
                continue;
            int right = 0;
            for (int c : v.value())
                right += candidates.at(c).right.at(i);
            // The divisor is at least 1, because a version enters the map together with its first
            // candidate.
            result.positions << PositionRow{v.key(), p + 1, order.at(p), int(v.value().size()),
                                            right * 100.0 / v.value().size()};
        }
    }

    const QString fewPapers =
        n < SmallSample ? QStringLiteral("考生數少於 %1 人，統計結果僅供參考").arg(SmallSample) : QString();
    // The table's sections have rows of different lengths: this summary, then a heading and its
    // rows for the items, then the same for the positions.
    result.table << QStringList{
        QStringLiteral("考生數"), QString::number(n),  QStringLiteral("上下組人數"), QString::number(group),
        QStringLiteral("KR-20"),  fixed2(result.kr20), QStringLiteral("測量標準誤"), fixed2(result.sem)};
    if (!fewPapers.isEmpty())
        result.table.first() << fewPapers;
    result.table << QStringList{
        QStringLiteral("試題編號"),    QStringLiteral("鑑別度D"),     QStringLiteral("點二系列相關"),
        QStringLiteral("高分組A%"),    QStringLiteral("高分組B%"),    QStringLiteral("高分組C%"),
        QStringLiteral("高分組D%"),    QStringLiteral("高分組未答%"), QStringLiteral("低分組A%"),
        QStringLiteral("低分組B%"),    QStringLiteral("低分組C%"),    QStringLiteral("低分組D%"),
        QStringLiteral("低分組未答%"), QStringLiteral("註記")};
    for (const ItemRow &row : result.items) {
        // The cells must follow the heading order above: id, two figures, five upper shares, five
        // lower shares, note.
        QStringList cells{row.id, fixed2(row.discrimination), fixed2(row.pointBiserial)};
        for (double s : row.upper)
            cells << fixed2(s);
        for (double s : row.lower)
            cells << fixed2(s);
        cells << (row.flagged ? QStringLiteral("需檢討") : QString());
        result.table << cells;
    }
    result.table << QStringList{QStringLiteral("試卷版本"), QStringLiteral("題序"),
                                QStringLiteral("試題編號"), QStringLiteral("考生數"),
                                QStringLiteral("答對率")};
    for (const PositionRow &row : result.positions)
        result.table << QStringList{QString::number(row.version), QString::number(row.position), row.id,
                                    QString::number(row.candidates), fixed2(row.rate)};
    QStringList lines;
    for (const QStringList &cells : result.table)
        lines << cells.join(QLatin1Char('\t'));
    result.text = lines.join(QLatin1Char('\n'));
    // The 27% is written out in the title and does not follow GroupShare, so change the two
    // together.
    result.chart.title =
        QStringLiteral("鑑別度 D (高低分組各 27%)  KR-20: ") + fixed2(result.kr20) +
        QStringLiteral("  測量標準誤: ") + fixed2(result.sem) +
        (fewPapers.isEmpty() ? QString() : QStringLiteral("  (") + fewPapers + QLatin1Char(')'));
    result.chart.leftAxis = QStringLiteral("D");
    result.chart.bottomAxis = QStringLiteral("試題");
    return result;
}

QByteArray csv(const QVector<QStringList> &table)
{
    QString text;
    for (const QStringList &cells : table) {
        QStringList fields;
        for (const QString &cell : cells)
            fields << csvField(cell);
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // The byte-order mark lets spreadsheet programs recognise UTF-8, which the Chinese headings
    // need.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace ItemStatistics
