/*
 * Turns a date into ROC academic year and semester: January 2024 gives 112, 1.
 */
#include "AcademicYear.h"

namespace xumexam {

AcademicYear AcademicYear::of(const QDate &date)
{
    const int month = date.month();
    if (month >= 8)
        return {date.year() - 1911, 1};
    if (month == 1)
        return {date.year() - 1912, 1};
    return {date.year() - 1912, 2};
}

} // namespace xumexam
