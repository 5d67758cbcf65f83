#pragma once

#include "AnalysisChart.h"
#include "ItemAnalysis.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVector>

// How well each choice item separates strong from weak candidates, and how reliable the paper is:
// the discrimination index over the upper and lower 27 % by choice score, the point-biserial
// correlation with the rest-score, the options chosen in both groups, KR-20 with the standard
// error of measurement, and each item's correct rate by its position in every paper version.
namespace ItemStatistics {

// The share of candidates in each of the upper and lower groups.
constexpr double GroupShare = 0.27;
// An item discriminating less than this, or correlating negatively, is flagged.
constexpr double LowDiscrimination = 0.2;
// Fewer papers than this give figures that say little; the table and the chart say so.
constexpr int SmallSample = 30;

struct ItemRow
{
    QString id;
    double discrimination = 0; // D: upper group's correct rate minus the lower's, 0 to 1
    double pointBiserial = 0;
    double upper[5] = {}; // percent choosing A, B, C, D, blank in the upper group
    double lower[5] = {};
    bool flagged = false;
};
struct PositionRow
{
    int version = 0;
    int position = 0; // 1-based, in that version's order
    QString id;
    int candidates = 0;
    double rate = 0; // percent
};
struct Result
{
    int candidates = 0;
    int groupSize = 0;
    double kr20 = 0;
    double sem = 0;
    double meanScore = 0; // number right
    double scoreDeviation = 0;
    QVector<ItemRow> items;
    QVector<PositionRow> positions;
    QVector<QStringList> table; // what the panel shows and the CSV file holds, header rows included
    QString text;               // the table, tab-separated
    AnalysisChart chart;        // D per item
};

// versions: each candidate's paper version; orders: each version's item ids in paper order.
Result compute(const QVector<ItemAnalysis::Item> &items, const QVector<ItemAnalysis::Answer> &answers,
               const QHash<QString, int> &versions, const QHash<int, QStringList> &orders);
// The table as CSV: UTF-8 with a byte-order mark, CR LF line ends, fields quoted where needed.
QByteArray csv(const QVector<QStringList> &table);

} // namespace ItemStatistics
