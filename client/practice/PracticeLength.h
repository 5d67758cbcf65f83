#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a department's practice is like: its length, how many items a paper draws, the exam
// types offered, and the years the chosen paper may come from.
namespace PracticeLength {

struct Size
{
    int minutes = 60;
    int items = 80;
};

// The department's name trimmed first.
Size forDepartment(const QString &department);
// "第1試"/"第2試" for the medical, dental and pharmacy departments, "高等1"/"高等2" otherwise.
QStringList examTypes(const QString &department);
// From five years before the academic year to one after, ascending.
QList<int> years(int examYear);
// "試題共 n題， 總分為 t 分" with the total as n × the first item's points, two decimals.
QString sizeMessage(int items, double firstItemPoints);
// The last whole minute of a practice of the given length has passed.
bool timeIsUp(int elapsedMinutes, int lengthMinutes);

} // namespace PracticeLength
