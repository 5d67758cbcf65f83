/*
 * Checks the arithmetic and the wording of the exam analyses on small data built in memory, with
 * no database or window. Items, answers and views go into the functions of ItemAnalysis,
 * ItemStatistics, ScoreDistribution and StudentTiming, and the tests compare the figures, single
 * report lines, chart bars and table cells that come back. The rates from correctRates are also
 * the input of answerTimes and itemChart, so those follow it. Where an analysis cannot be made,
 * the result carries a failure text, and an empty one means that the figures can be read.
 */
#include "ItemAnalysis.h"
#include "ItemStatistics.h"
#include "ScoreDistribution.h"
#include "StudentTiming.h"

#include <gtest/gtest.h>

namespace {

using ItemAnalysis::Answer;
using ItemAnalysis::Item;
using ItemAnalysis::View;

Item item(const QString &id, const QString &key, double score = 1)
{
    Item made;
    made.id = id;
    made.key = key;
    made.question = QStringLiteral("題") + id;
    made.score = score;
    return made;
}

// One row per letter, each answered by a student of its own.
QVector<Answer> answers(const QString &itemId, const QStringList &letters)
{
    QVector<Answer> rows;
    // Numbered from 100 in every call, so the same place in two lists is the same student: joining
    // the lists for items 1 and 2 gives papers of two items.
    for (int i = 0; i < letters.size(); ++i)
        rows << Answer{itemId, QString::number(100 + i), letters.at(i)};
    return rows;
}

const ItemAnalysis::ExamHead kHead{QStringLiteral("9"), QStringLiteral("解剖學"), QStringLiteral("期中考")};

TEST(ItemAnalysisTest, SharesCountCapitalLettersAndBlanksAndTheReportShowsThem)
{
    // Six A, two B, two blank (one of blanks only), one lower-case a: counted only in the total.
    QVector<Answer> rows =
        answers(QStringLiteral("1"), {"A", "A", "A", "A", "A", "A ", "B", "B", "", "  ", "a"});
    // "A " is trimmed and makes the sixth A, and the two spaces count as blank. That leaves 6 + 2
    // + 2 = 10 rows to divide by, not 11.
    const ItemAnalysis::Rates rates = ItemAnalysis::correctRates(kHead, {item("1", "A")}, rows, {});
    ASSERT_TRUE(rates.failure.isEmpty());
    // Shares of the ten counted rows; the lower-case answer is in none.
    EXPECT_NEAR(rates.a.at(0), 600.0 / 10, 1e-9);
    EXPECT_NEAR(rates.b.at(0), 20, 1e-9);
    EXPECT_EQ(rates.c.at(0), 0);
    EXPECT_NEAR(rates.blank.at(0), 20, 1e-9);
    EXPECT_NEAR(rates.rate.at(0), 60, 1e-9);
    // 60 is the lower edge of its band and belongs to it, not to the band below. The same item
    // makes the bar at index 2, drawn at x 70.
    EXPECT_EQ(ItemAnalysis::rateBand(rates.rate.at(0)), 2);
    const QStringList lines = rates.report.split('\n');
    EXPECT_EQ(lines.at(0), QString(48, '*'));
    EXPECT_EQ(lines.at(1), QStringLiteral("科目名稱: 解剖學  考試類型: 期中考"));
    EXPECT_EQ(lines.at(2), QStringLiteral("總分析題數: 1  試卷編號: 9"));
    // A single item has no spread, so the deviation is printed as 0.00 instead of being divided by
    // n - 1 = 0.
    EXPECT_EQ(lines.at(3), QStringLiteral("平均答對率: 60.00%  標準差: 0.00"));
    // The total still has all eleven rows, while the percentages below it are shares of ten.
    EXPECT_TRUE(lines.contains(QStringLiteral("答題總數: 11")));
    EXPECT_TRUE(lines.contains(QStringLiteral("答 A : 6 人(60.00%)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("答 D : 0 人(0.00%)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("未答 : 2 人(20.00%)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("答對率: (60.00%)")));
    EXPECT_FALSE(rates.report.contains(QStringLiteral("★")));
    ASSERT_EQ(rates.chart.bars.size(), 4);
    EXPECT_EQ(rates.chart.bars.at(2).x, 70);
    EXPECT_EQ(rates.chart.bars.at(2).value, 1);
    EXPECT_TRUE(rates.chart.title.startsWith(QStringLiteral("答對率(%): 60.00  分布 -> (<40%): 0.00\t")));
    EXPECT_TRUE(rates.chart.title.endsWith(QStringLiteral("(<=100%): 0.00   試題數: 1")));
    EXPECT_EQ(rates.verdict, QStringLiteral("本試題經分析後難易度屬 [適中且恰當程度]"));
}

TEST(ItemAnalysisTest, TheVerdictFollowsTheMeanRatesBands)
{
    // The means stand on both sides of the edges at 40 and 80, and on 60 itself: an edge belongs
    // to the band above it.
    const struct
    {
        double mean;
        const char *verdict;
    } cases[] = {
        {39.99, "本試題經分析後難易度屬 [偏難程度]!"},   {40, "本試題經分析後難易度屬 [適中偏難程度]"},
        {60, "本試題經分析後難易度屬 [適中且恰當程度]"}, {79.99, "本試題經分析後難易度屬 [適中偏易程度]"},
        {80, "本試題經分析後難易度屬 [偏易程度]"},       {100, "本試題經分析後難易度屬 [偏易程度]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ItemAnalysis::verdict(c.mean), QString::fromUtf8(c.verdict)) << c.mean;
    // A mean of exactly 40 from the rates of two items.
    const ItemAnalysis::Rates rates = ItemAnalysis::correctRates(
        kHead, {item("1", "A"), item("2", "B")},
        answers("1", {"A", "A", "A", "A", "B"}) + answers("2", {"C", "C", "C", "C", "C"}), {});
    // Item 1 has four of five right, 80, and item 2 none, so (80 + 0) / 2 = 40. The comparison is
    // exact because a mean a hair lower would give the verdict of the harder band.
    EXPECT_EQ(rates.meanRate, 40);
    EXPECT_EQ(rates.verdict, QStringLiteral("本試題經分析後難易度屬 [適中偏難程度]"));
}

TEST(ItemAnalysisTest, OnlyViewsUpToThreeMinutesCountInTheTimes)
{
    // Times are in milliseconds and the limit of 180000 is still inside, so 180001 is dropped.
    // Item 1 keeps 180000 and 60000, mean 120000; item 2 loses its only view and gets count and
    // mean 0 instead of a division by zero.
    const QVector<View> views{{"1", "100", 180000, "A", "A"},
                              {"1", "101", 180001, "A", "B"},
                              {"1", "102", 60000, "A", "A"},
                              {"2", "100", 181000, "B", ""}};
    const ItemAnalysis::Rates rates = ItemAnalysis::correctRates(
        kHead, {item("1", "A"), item("2", "B")}, answers("1", {"A", "B"}) + answers("2", {"B", "B"}), views);
    EXPECT_EQ(rates.viewCount, QVector<int>({2, 0}));
    EXPECT_EQ(rates.viewMean, QVector<double>({120000, 0}));
    EXPECT_EQ(rates.viewMax, 180000);
    EXPECT_EQ(rates.viewMin, 60000);
    const ItemAnalysis::TimeView times = ItemAnalysis::answerTimes(rates);
    const QStringList lines = times.report.split('\n');
    EXPECT_EQ(lines.at(0), QString(75, '='));
    // The report is in seconds. The mean is taken over the items' means, with item 2 as 0: (120 +
    // 0) / 2 = 60, and the deviation over n - 1 is the root of 60² + 60², 84.85. The largest and
    // smallest are single views, not means.
    EXPECT_EQ(lines.at(1), QStringLiteral("每題平均有效時間(秒):      60.00\t最大值(秒):     180.00\t"
                                          "最小值(秒):      60.00\t標準差:      84.85"));
    // Item 1: mean seconds, the two views that counted, and the rate of 50 from one A and one B
    // against key A.
    EXPECT_EQ(lines.at(7), QStringLiteral("1\t    120.00\t         2\t     50.00"));
    EXPECT_EQ(times.chart.bars.at(1).x, 2);

    AnalysisChart chart;
    // The chart is filled through the pointer, and only its bars after a true return can be
    // indexed, hence the ASSERT. The four letters come first and the blanks last.
    ASSERT_TRUE(ItemAnalysis::itemChart(rates, "1", &chart));
    EXPECT_EQ(chart.bars.size(), 5);
    EXPECT_EQ(chart.bars.at(4).label, QStringLiteral("未答"));
    EXPECT_EQ(chart.title,
              QStringLiteral("選擇題答題分析: 試題編號 1  答案:  A   答對率:    50.00  平均答題時間: "
                             "  120.00 秒 "));
    // An id that is not among the analysed items is answered with false.
    EXPECT_FALSE(ItemAnalysis::itemChart(rates, "3", &chart));
}

TEST(ItemAnalysisTest, MissingDataEndsTheAnalysisAndOneItemOrOneStudentGivesNoNaN)
{
    // No answers at all and an item without a counted answer are told apart by their messages. The
    // second case would leave that item nothing to divide by, and it ends the whole analysis, not
    // just that item's part.
    EXPECT_EQ(ItemAnalysis::correctRates(kHead, {item("1", "A")}, {}, {}).failure,
              QStringLiteral("該考科尚無分析資料!"));
    // The second item's only answer is counted nowhere.
    EXPECT_EQ(ItemAnalysis::correctRates(kHead, {item("1", "A"), item("2", "A")},
                                         answers("1", {"A"}) + answers("2", {"x"}), {})
                  .failure,
              QStringLiteral("分析資料不足!"));
    // A key that is no letter gives a rate of 0 and no rate line.
    const ItemAnalysis::Rates one =
        ItemAnalysis::correctRates(kHead, {item("1", "E")}, answers("1", {"A"}), {});
    EXPECT_EQ(one.rate.at(0), 0);
    EXPECT_FALSE(one.report.contains(QStringLiteral("答對率: (")));
    EXPECT_FALSE(one.report.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    // No views were passed, so there is no time to average here either; 0 / 0 would show up in the
    // text as "nan".
    EXPECT_FALSE(ItemAnalysis::answerTimes(one).report.contains(QStringLiteral("nan"), Qt::CaseInsensitive));

    const ItemStatistics::Result single =
        ItemStatistics::compute({item("1", "A")}, answers("1", {"A"}), {}, {});
    // With one paper the total scores do not vary, and KR-20 and the point-biserial both divide by
    // that variation. They are reported as 0.
    EXPECT_EQ(single.candidates, 1);
    EXPECT_EQ(single.kr20, 0);
    EXPECT_EQ(single.sem, 0);
    EXPECT_EQ(single.items.at(0).pointBiserial, 0);
    EXPECT_FALSE(single.text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    // Empty input is accepted and gives an empty result.
    EXPECT_TRUE(ItemStatistics::compute({}, {}, {}, {}).items.isEmpty());
}

TEST(ItemAnalysisTest, TheSelectedIdMustBeANumberOnAnItemLine)
{
    // Two checks, each with its own message: the line must be an item line, and the selection,
    // once trimmed, must be a number. When either fails the returned id is empty.
    const struct
    {
        const char *selection;
        const char *line;
        // When true, the line's beginning is not checked, so a table row that starts with the bare
        // id will do.
        bool anyLine;
        const char *id;
        const char *message;
    } cases[] = {
        {" 12 ", "試題編號: 12", false, "12", ""},
        {"12", "題目: 12", false, "", "請選擇試題編號!"},
        {"12", "12\t 1.00", true, "12", ""},
        {"題目", "試題編號: 12", false, "", "DoubleClicks 數值並非試題編號!"},
    };
    for (const auto &c : cases) {
        QString message;
        EXPECT_EQ(ItemAnalysis::selectedId(c.selection, c.line, c.anyLine, &message), QString(c.id))
            << c.selection;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.selection;
    }
}

TEST(ItemAnalysisTest, ScoresFallInTenBandsAndTotalsNeedAFirstTotal)
{
    // Everything below 10, negative scores too, goes to the lowest band at x 5, and 100 shares the
    // top band with 90, which keeps the bands at ten.
    EXPECT_EQ(ScoreDistribution::bandX(90), 90);
    EXPECT_EQ(ScoreDistribution::bandX(9.99), 5);
    EXPECT_EQ(ScoreDistribution::bandX(100), 90);
    EXPECT_EQ(ScoreDistribution::bandX(10), 10);
    EXPECT_EQ(ScoreDistribution::bandX(-3), 5);

    // Id, name, score and minutes. The spaces after the first id must be gone in the report's row.
    const QVector<ScoreDistribution::Row> rows{{"4100001  ", "王小明", 90, 41},
                                               {"4100002", "李美華", 9.99, 42}};
    const ScoreDistribution::Result choice =
        ScoreDistribution::build(ScoreDistribution::ChoiceById, rows, 100, "解剖學", "期中考");
    ASSERT_TRUE(choice.failure.isEmpty());
    // All ten bars are there even though only two bands hold a score.
    ASSERT_EQ(choice.chart.bars.size(), 10);
    EXPECT_EQ(choice.chart.bars.at(0).value, 1);
    EXPECT_EQ(choice.chart.bars.at(9).x, 90);
    EXPECT_EQ(choice.chart.bars.at(9).value, 1);
    // The mean is (90 + 9.99) / 2 = 49.995, shown as 50.00; the deviation over n - 1 is 80.01 / √2
    // = 56.58.
    EXPECT_EQ(choice.chart.title, QStringLiteral("選擇題配分: 100.00\t選擇題總平均: 50.00±56.58 分"));
    const QStringList lines = choice.report.split('\n');
    EXPECT_EQ(lines.at(0), QString(58, '*'));
    EXPECT_EQ(lines.at(3),
              QStringLiteral("選擇題最高分: 90.00\t選擇題最低分: 9.99\t平均考試時間: 42")); // 41.5 to even
    EXPECT_EQ(lines.at(5), QStringLiteral("學號\t姓名\t分數"));
    EXPECT_EQ(lines.at(6), QStringLiteral("4100001\t王小明\t90"));

    // One row: no head and no title, and no deviation over n - 1 = 0.
    const ScoreDistribution::Result one =
        ScoreDistribution::build(ScoreDistribution::ChoiceByScore, rows.mid(0, 1), 100, "解剖學", "期中考");
    EXPECT_TRUE(one.chart.title.isEmpty());
    EXPECT_EQ(one.report, QStringLiteral("學號\t\t姓名\t分數\n4100001\t王小明\t90"));

    // The first student by id has no total: refused, though the second has one.
    const QVector<ScoreDistribution::Row> totals{{"4100001", "王小明", 0.5, 0}, {"4100002", "李美華", 80, 0}};
    // A first total of 0.5 is taken as no total yet.
    EXPECT_EQ(ScoreDistribution::build(ScoreDistribution::Total, totals, 0, "", "").failure,
              QStringLiteral("目前尚無該科學生成績或未加總分!"));
    EXPECT_EQ(ScoreDistribution::build(ScoreDistribution::ChoiceById, {}, 0, "", "").failure,
              QStringLiteral("目前尚無該科學生成績!"));
    // Every ordering comparison with NaN is false, so a plain "too small" test would let it
    // through; it has to be refused like a missing total.
    const QVector<ScoreDistribution::Row> notANumber{{"4100001", "王小明", std::nan(""), 0}};
    EXPECT_EQ(ScoreDistribution::build(ScoreDistribution::Total, notANumber, 0, "", "").failure,
              QStringLiteral("目前尚無該科學生成績或未加總分!"));
}

TEST(ItemAnalysisTest, AStudentsTimingCountsEffectiveViewsRightAndWrong)
{
    // The letters padded with spaces must compare equal to count as right. The second view, at 200
    // seconds, is over the limit: it is one of the 3 views but adds neither to the time nor to the
    // wrong answers.
    const QVector<View> views{{"7", "4100001", 30000, "A         ", "A         "},
                              {"7", "4100001", 200000, "A", "B"},
                              {"8", "4100001", 10000, "B", "C"}};
    const StudentTiming::Result result =
        StudentTiming::build({"解剖學", "期中考", 2, 50}, "4100001", "王小明", 40, views);
    const QStringList lines = result.report.split('\n');
    EXPECT_EQ(lines.at(1), QStringLiteral("姓名: 王小明\t學號: 4100001"));
    // Effective time is 30 + 10 = 40 seconds, which is 0.67 minutes, or 20.00 seconds for each of
    // two.
    EXPECT_EQ(lines.at(3), QStringLiteral("瀏覽試題次數:        3\t有效答題(選擇題)總時間:     0.67 分\t"
                                          "平均每題有效答題時間:    20.00 秒"));
    EXPECT_EQ(lines.at(9), QStringLiteral("       7\t   30.00\t\t       A\t       A\t       O"));
    // The last four cells are count and mean seconds of the right views, then of the wrong ones: 1
    // at 30.00 and 1 at 10.00.
    EXPECT_EQ(result.cells, QStringList({"4100001", "王小明", "解剖學", "期中考", "2", "50.00", "3", "0.67",
                                         "20.00", "40.00", "1", "30.00", "1", "10.00"}));
    // Without views there is no report and no table row; no right view means an average of 0.
    EXPECT_TRUE(StudentTiming::build({}, "4100002", "", 0, {}).cells.isEmpty());
    EXPECT_EQ(StudentTiming::build({}, "1", "", 0, {views.at(2)}).cells.at(11), QStringLiteral("0.00"));
}

// Ten candidates, five items of two points each; the figures worked out by hand.
TEST(ItemAnalysisTest, DiscriminationPointBiserialAndReliabilityMatchHandFigures)
{
    const QString keys = QStringLiteral("ABCDA");
    // Right answers by candidate: 5, 4, 4, 4, 3, 3, 3, 1, 1, 0. That is 28 in all, a mean of 2.8
    // and a variance over n of 10.2 - 7.84 = 2.36.
    const QStringList papers{"ABCDA", "ABCDB", "ABCAA", "ABDDA", "ABCBC",
                             "ACCDD", "BBADA", "ACBCB", "BDCAD", "CDABB"};
    QVector<Item> items;
    for (int i = 0; i < 5; ++i)
        items << item(QString::number(i + 1), keys.mid(i, 1), 2);
    QVector<Answer> rows;
    for (int s = 0; s < papers.size(); ++s) {
        for (int i = 0; i < 5; ++i) {
            const QString letter = papers.at(s).mid(i, 1);
            rows << Answer{QString::number(i + 1), QString::number(s + 1), letter,
                           letter == keys.mid(i, 1) ? QStringLiteral("O") : QStringLiteral("X")};
        }
    }
    // Right is what the row's mark says: lower-case answers the re-scoring marked right count.
    rows[20].answer = QStringLiteral("a");
    // Rows run by candidate, then item: index 20 is candidate 5 on item 1 and 27 is candidate 6 on
    // item 3, both marked O. Comparing letters with the key instead would change the figures
    // below.
    rows[27].answer = QStringLiteral("c");
    // Candidates 1-5 had version 1 (items in reverse), the others version 2 (in order).
    QHash<QString, int> versions;
    for (int s = 1; s <= 10; ++s)
        versions.insert(QString::number(s), s <= 5 ? 1 : 2);
    // For each version, the item ids in the order in which they stood on the paper.
    const QHash<int, QStringList> orders{{1, {"5", "4", "3", "2", "1"}}, {2, {"1", "2", "3", "4", "5"}}};
    const ItemStatistics::Result result = ItemStatistics::compute(items, rows, versions, orders);

    EXPECT_EQ(result.candidates, 10);
    EXPECT_EQ(result.groupSize, 3);
    // Ten papers say little, and the table and the chart say so; thirty do not need the word.
    EXPECT_EQ(result.table.first().last(), QStringLiteral("考生數少於 30 人，統計結果僅供參考"));
    EXPECT_TRUE(result.chart.title.contains(QStringLiteral("考生數少於 30 人")));
    const ItemStatistics::Result thirty =
        ItemStatistics::compute({item("1", "A")}, answers("1", QStringList(30, QStringLiteral("A"))), {}, {});
    // At exactly thirty the note is gone: the first row has its eight headings and no extra cell
    // at the end.
    EXPECT_EQ(thirty.table.first().size(), 8);
    EXPECT_FALSE(thirty.chart.title.contains(QStringLiteral("少於")));
    // The items' p·q add up to 0.21 + 0.24 + 0.24 + 0.25 + 0.24 = 1.18, so KR-20 is 5/4 · (1 -
    // 1.18 / 2.36) = 0.625. The error of measurement is √2.36 · √(1 - 0.625) = 0.9407, in items
    // and not in points.
    EXPECT_NEAR(result.kr20, 0.6250, 1e-4);
    EXPECT_NEAR(result.sem, 0.9407, 1e-4);
    // Share right in the upper three less that in the lower three. Candidates 2, 3 and 4 tie at
    // four right, and these figures need 2 and 3 in the upper group: item 4 is then 2/3 - 0, where
    // 2 and 4 would make it 1.
    const double d[5] = {0.6667, 1.0, 0.6667, 0.6667, 0.6667};
    // Each item is set against the total of the other items, leaving itself out. Item 3: rest
    // means of 2.3333 for those right and 2 for those wrong, deviation 1.4, so 0.3333 / 1.4 ·
    // √(0.6 · 0.4) = 0.1166.
    const double rpb[5] = {0.3861, 0.6651, 0.1166, 0.3941, 0.3825};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(result.items.at(i).discrimination, d[i], 1e-4) << i;
        EXPECT_NEAR(result.items.at(i).pointBiserial, rpb[i], 1e-4) << i;
        EXPECT_FALSE(result.items.at(i).flagged) << i;
    }
    // Item 1 in the lower group (candidates 8, 9, 10): A, B and C once each.
    EXPECT_NEAR(result.items.at(0).lower[0], 100.0 / 3, 1e-9);
    EXPECT_NEAR(result.items.at(0).lower[2], 100.0 / 3, 1e-9);
    EXPECT_EQ(result.items.at(0).upper[0], 100);
    // Item 1 stood last in version 1, where all five got it right, and first in version 2 (2 of 5).
    ASSERT_EQ(result.positions.size(), 10);
    EXPECT_EQ(result.positions.at(4).version, 1);
    EXPECT_EQ(result.positions.at(4).position, 5);
    EXPECT_EQ(result.positions.at(4).id, QStringLiteral("1"));
    EXPECT_EQ(result.positions.at(4).rate, 100);
    EXPECT_EQ(result.positions.at(5).id, QStringLiteral("1"));
    EXPECT_EQ(result.positions.at(5).rate, 40);

    // The weak get an item right that the strong miss: negative D, flagged.
    QVector<Answer> reversed = rows;
    for (Answer &row : reversed) {
        if (row.itemId == QStringLiteral("5"))
            row.result = row.userid.toInt() >= 8 ? QStringLiteral("O") : QStringLiteral("X");
    }
    // Candidates 7, 8 and 9 now tie at two right; 7 stays out of the lower group, so item 5 gives
    // 0/3 - 3/3 = -1.00. Without versions and orders there are no positions to list.
    const ItemStatistics::Result flagged = ItemStatistics::compute(items, reversed, {}, {});
    EXPECT_LT(flagged.items.at(4).discrimination, 0);
    EXPECT_TRUE(flagged.items.at(4).flagged);
    EXPECT_TRUE(flagged.text.contains(QStringLiteral("5\t-1.00")));
    EXPECT_TRUE(flagged.positions.isEmpty());

    // Only cells with a comma or a quote are put in quotes, with inner quotes doubled. Lines end
    // in CR LF, and the UTF-8 byte order mark in front tells spreadsheet programs how to read the
    // Chinese text.
    const QByteArray csv = ItemStatistics::csv({{"試題編號", "a,b"}, {"1", "say \"x\""}});
    EXPECT_EQ(csv, QByteArray("\xEF\xBB\xBF") +
                       QStringLiteral("試題編號,\"a,b\"\r\n1,\"say \"\"x\"\"\"\r\n").toUtf8());
}

} // namespace
