/*
 * Derives the academic year and semester from the date and compares the year first, so a double
 * mismatch reports only the year.
 */
#include "CustomExamYear.h"

#include "AcademicYear.h"

namespace CustomExamYear {

QString mismatch(const QDate &date, int year, int semester)
{
    const xumexam::AcademicYear ofDate = xumexam::AcademicYear::of(date);
    if (ofDate.year != year)
        return QStringLiteral("日期設定不符試卷學年資料");
    if (ofDate.semester != semester)
        return QStringLiteral("日期設定不符試卷學期資料");
    return {};
}

} // namespace CustomExamYear
