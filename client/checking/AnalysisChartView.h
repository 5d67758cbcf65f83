#pragma once

#include "AnalysisChart.h"

#include <QChartView>

// Draws an AnalysisChart: one bar per value, each in its own colour, values in the legend with
// two decimals (the legend hides when there are too many bars to read it).
class AnalysisChartView : public QChartView
{
    Q_OBJECT
public:
    explicit AnalysisChartView(const QString &seriesName, QWidget *parent = nullptr);

    void showChart(const AnalysisChart &chart);
    void clear();
    const AnalysisChart &shown() const { return m_shown; }
    // The chart as a PNG file; false when it could not be written.
    bool savePng(const QString &path);

private:
    QString m_seriesName;
    AnalysisChart m_shown;
};
