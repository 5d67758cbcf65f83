/*
 * Turns an AnalysisChart value into a Qt Charts chart and shows it in the view. Drawing goes
 * through showChart: clear hands it an empty chart, and setHint redraws by way of clear when
 * nothing is shown. Each call builds a new QChart with its own series and axes and then replaces
 * the one before it. m_shown keeps what was drawn last, which is how setHint tells an empty view
 * from a filled one.
 */
#include "AnalysisChartView.h"

#include "ItemAnalysis.h"

#include <cmath>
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

QString valueText(const AnalysisChart &chart, double value)
{
    return chart.counts ? QString::number(qRound64(value)) : ItemAnalysis::fixed2(value);
}

// The value axis from low to above top, its ticks on round numbers, whole ones where the values
// are counts.
void placeTicks(QValueAxis *axis, const AnalysisChart &chart, double low, double top)
{
    if (!chart.counts) {
        // A tenth of headroom goes above the tallest bar; without a positive value the axis ends
        // at 1, so its range is not empty.
        axis->setRange(low, top > 0 ? top * 1.1 : 1);
        axis->applyNiceNumbers();
        axis->setLabelFormat(QStringLiteral("%g")); // 10 rather than 10.0
        return;
    }
    // At least 1, because a highest of 0 would give a step of 0 and a division by zero in the next
    // lines.
    const int highest = std::max(1, int(std::ceil(top)));
    const int step = (highest + 9) / 10; // at most ten intervals
    // Rounds up to a multiple of step, plus one more step when highest is itself a multiple, so
    // the tallest bar ends below the axis: 23 gives step 3 and end 24, 20 gives step 2 and end 22.
    const int end = (highest + step - 1) / step * step + (highest % step == 0 ? step : 0);
    axis->setRange(0, end);
    axis->setTickCount(end / step + 1);
    axis->setLabelFormat(QStringLiteral("%d"));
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

void AnalysisChartView::setHint(const QString &hint)
{
    m_hint = hint;
    if (m_shown.bars.isEmpty() && m_shown.title.isEmpty())
        clear();
}

void AnalysisChartView::showChart(const AnalysisChart &shown)
{
    m_shown = shown;
    auto *chart = new QChart;
    QFont font = chart->titleFont();
    font.setPointSize(shown.titleSize);
    chart->setTitleFont(font);
    // The chart reads its title as rich text: "<40%" would open a tag and cut the title there.
    const QString title = shown.bars.isEmpty() && shown.title.isEmpty() ? m_hint : shown.title;
    chart->setTitle(QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(title.toHtmlEscaped()));
    // Each bar a set of its own, with its value only in its own category, so each has its colour.
    auto *series = new QStackedBarSeries;
    series->setName(m_seriesName);
    QStringList categories;
    for (const AnalysisChart::Bar &bar : shown.bars)
        categories << barName(bar);
    // Both start at 0, so the axis range includes the zero line the bars stand on.
    double top = 0;
    double low = 0;
    for (int i = 0; i < shown.bars.size(); ++i) {
        const AnalysisChart::Bar &bar = shown.bars.at(i);
        auto *set = new QBarSet(barName(bar) + QStringLiteral(": ") + valueText(shown, bar.value));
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
    placeTicks(y, shown, low, top);
    y->setTitleText(shown.leftAxis);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->setVisible(!shown.bars.isEmpty() && shown.bars.size() <= kLegendLimit);
    chart->legend()->setAlignment(Qt::AlignRight);
    QChart *old = this->chart();
    setChart(chart);
    // setChart hands the previous chart back to the caller, so it is deleted here, once the view
    // no longer uses it.
    delete old;
}

bool AnalysisChartView::savePng(const QString &path)
{
    return !path.isEmpty() && grab().save(path, "PNG");
}
