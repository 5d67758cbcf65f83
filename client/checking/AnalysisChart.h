#pragma once

#include <QString>
#include <QVector>

// A bar chart as the analysis draws it, without widgets: one series, one bar per value.
struct AnalysisChart
{
    struct Bar
    {
        double x = 0;
        double value = 0;
        QString label; // empty: the bar is named by its x
    };
    QString title;
    int titleSize = 10;
    QString leftAxis;
    QString bottomAxis;
    QVector<Bar> bars;
    bool counts = false; // the values count items or papers: whole numbers on the bars and the axis
};
