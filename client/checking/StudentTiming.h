#pragma once

#include "ItemAnalysis.h"

#include <QStringList>

// One student's viewing times of an exam's choice items: the report of "查詢" and the row of the
// "分析資料" table. Only effective views count in the sums; every view has its line.
namespace StudentTiming {

struct Exam
{
    QString course;
    QString type;
    int itemCount = 0;
    double pointTotal = 0;
};
struct Result
{
    QString report;    // empty for a student without views
    QStringList cells; // the table's fourteen values
};

Result build(const Exam &exam, const QString &userid, const QString &name, double choicePoints,
             const QVector<ItemAnalysis::View> &views);
QString tableHeader();

} // namespace StudentTiming
