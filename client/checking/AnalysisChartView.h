#pragma once

#include "AnalysisChart.h"

#include <QChartView>

// Draws an AnalysisChart: one bar per value, each in its own colour, values in the legend with
// two decimals, counts as whole numbers (the legend hides when there are too many bars to read
// it); an empty chart shows its hint.
class AnalysisChartView : public QChartView
{
    Q_OBJECT
public:
    explicit AnalysisChartView(const QString &seriesName, QWidget *parent = nullptr);

    void showChart(const AnalysisChart &chart);
    void clear();
    // What an empty chart says: which choice draws it.
    void setHint(const QString &hint);
    const AnalysisChart &shown() const { return m_shown; }
    // The chart as a PNG file; false when it could not be written.
    bool savePng(const QString &path);

private:
    QString m_seriesName;
    AnalysisChart m_shown;
    QString m_hint;
};
