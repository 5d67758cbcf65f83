#pragma once

#include "AnalysisChart.h"

#include <QString>
#include <QVector>

// The distributions of an exam's stored scores in ten bands, with the report over the rows:
// the choice points by student id or highest first, or the totals.
namespace ScoreDistribution {

enum Kind
{
    ChoiceById,    // "成績分布*"
    ChoiceByScore, // "成績排序"
    Total,         // "總分查詢"
};
struct Row
{
    QString userid;
    QString name;
    double value = 0; // the choice points or the total, by kind
    int examTime = 0;
};
struct Result
{
    QString failure; // nothing else is set then
    QString report;
    AnalysisChart chart;
};

// The band's x: 5 below 10, else the band's lower bound; 90 and above is the top band.
double bandX(double value);
Result build(Kind kind, const QVector<Row> &rows, double choiceTotal, const QString &course,
             const QString &type);

} // namespace ScoreDistribution
