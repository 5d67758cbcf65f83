#pragma once

#include <QDate>

namespace xumexam {

// The academic year (ROC calendar) and semester of a date: August to December is semester 1 of
// the year that starts then, January still belongs to it, February to July is semester 2.
struct AcademicYear
{
    int year = 0;
    int semester = 0;

    static AcademicYear of(const QDate &date);
};

} // namespace xumexam
