/*
 * Turns a department, a year or a count into the settings of a practice, without any state;
 * PracticeSelection takes its size, exam types and draw message from here.
 */
#include "PracticeLength.h"

#include "text/NumberText.h"
#include "text/Trim.h"

using namespace xumexam;

namespace PracticeLength {

Size forDepartment(const QString &department)
{
    const QString dept = Trim(department);
    if (dept == QStringLiteral("醫學系") || dept == QStringLiteral("學士後醫學系"))
        return {120, 100};
    if (dept == QStringLiteral("醫學社會學與社會工作學系"))
        return {30, 40};
    // Also the answer for an empty or unknown department.
    return {60, 80};
}

QStringList examTypes(const QString &department)
{
    // Wider than the first group in forDepartment(): "牙醫學系" gets these types but the general 60
    // minutes and 80 items.
    static const QStringList licensing = {QStringLiteral("醫學系"), QStringLiteral("學士後醫學系"),
                                          QStringLiteral("牙醫學系"), QStringLiteral("藥學系")};
    if (licensing.contains(Trim(department)))
        return {QStringLiteral("第1試"), QStringLiteral("第2試")};
    return {QStringLiteral("高等1"), QStringLiteral("高等2")};
}

QList<int> years(int examYear)
{
    QList<int> list;
    // Both ends count, so 112 gives the seven years 107 to 113.
    for (int year = examYear - 5; year <= examYear + 1; ++year)
        list << year;
    return list;
}

QString sizeMessage(int items, double firstItemPoints)
{
    return QStringLiteral("試題共 ") + QString::number(items) + QStringLiteral("題， 總分為 ") +
           NumberText::twoDecimals(items * firstItemPoints) + QStringLiteral(" 分");
}

bool timeIsUp(int elapsedMinutes, int lengthMinutes)
{
    // For 60 minutes, 59 is not yet up and 60 is.
    return elapsedMinutes >= lengthMinutes;
}

} // namespace PracticeLength
