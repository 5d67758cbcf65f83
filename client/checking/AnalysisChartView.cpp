#include "AnalysisChartView.h"

#include "ItemAnalysis.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QPixmap>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {

constexpr int kLegendLimit = 12;

QString barName(const AnalysisChart::Bar &bar)
{
    return bar.label.isEmpty() ? QString::number(bar.x) : bar.label;
}

} // namespace

AnalysisChartView::AnalysisChartView(const QString &seriesName, QWidget *parent)
    : QChartView(parent), m_seriesName(seriesName)
{
    setRenderHint(QPainter::Antialiasing);
    clear();
}

void AnalysisChartView::clear()
{
    showChart(AnalysisChart());
}

void AnalysisChartView::showChart(const AnalysisChart &shown)
{
    m_shown = shown;
    auto *chart = new QChart;
    QFont font = chart->titleFont();
    font.setPointSize(shown.titleSize);
    chart->setTitleFont(font);
    // The chart reads its title as rich text: "<40%" would open a tag and cut the title there.
    chart->setTitle(
        QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(shown.title.toHtmlEscaped()));
    // Each bar a set of its own, with its value only in its own category, so each has its colour.
    auto *series = new QStackedBarSeries;
    series->setName(m_seriesName);
    QStringList categories;
    for (const AnalysisChart::Bar &bar : shown.bars)
        categories << barName(bar);
    double top = 0;
    double low = 0;
    for (int i = 0; i < shown.bars.size(); ++i) {
        const AnalysisChart::Bar &bar = shown.bars.at(i);
        auto *set = new QBarSet(barName(bar) + QStringLiteral(": ") + ItemAnalysis::fixed2(bar.value));
        for (int c = 0; c < shown.bars.size(); ++c)
            *set << (c == i ? bar.value : 0.0);
        series->append(set);
        top = std::max(top, bar.value);
        low = std::min(low, bar.value);
    }
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(categories);
    x->setTitleText(shown.bottomAxis);
    auto *y = new QValueAxis;
    y->setRange(low, top > 0 ? top * 1.1 : 1);
    y->setTitleText(shown.leftAxis);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->setVisible(!shown.bars.isEmpty() && shown.bars.size() <= kLegendLimit);
    chart->legend()->setAlignment(Qt::AlignRight);
    QChart *old = this->chart();
    setChart(chart);
    delete old;
}

bool AnalysisChartView::savePng(const QString &path)
{
    return !path.isEmpty() && grab().save(path, "PNG");
}
