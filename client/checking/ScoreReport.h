#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace xumexam {
class CodePage;
}

// The score report of one exam: its table, the statistics over the totals and the text the CSV
// file holds. Every number has two decimals; the deviation is the sample deviation, "0" when
// there is a single row.
namespace ScoreReport {

struct Row
{
    QString userid;
    QString name;
    double choice = 0;
    double fill = 0;
    double essay = 0;
    double total = 0;
    int examTime = 0;
    int examMinute = 0;
};

struct Report
{
    QVector<QStringList> table; // the header row first, six columns
    QStringList lines;          // statistics, times, header, one line per row
};

Report build(const QVector<Row> &rows);
// The table's rows below 60 are drawn in red; a total that is not a number leaves the row alone.
bool belowPass(const QString &totalText);
// The lines each ended by CR LF, in the code page, without a byte-order mark.
QByteArray csv(const QStringList &lines, const xumexam::CodePage &codePage);

} // namespace ScoreReport
