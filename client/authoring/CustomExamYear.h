#pragma once

#include <QDate>
#include <QString>

// A custom exam's date must lie in the academic year and semester chosen for it.
namespace CustomExamYear {

// The message of the first mismatch; empty when the date fits.
QString mismatch(const QDate &date, int year, int semester);

} // namespace CustomExamYear
