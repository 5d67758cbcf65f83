#pragma once

#include "ListedExams.h"

#include <QPoint>
#include <QString>
#include <QVector>

class QPainter;
class QPrinter;

// The printed listing of the day's exams: positioned text on the printer's canvas, ten exams a
// page, the title on the first.
namespace DayPrintout {

// Printer canvas units are the printer's dots at this resolution.
constexpr int kDotsPerInch = 600;
constexpr int kExamsPerPage = 10;

struct TextRun
{
    QPoint at; // top left
    int pointSize;
    QString text;
};
using Page = QVector<TextRun>;

QVector<Page> layout(const QString &titleLine, const QVector<ListedExam> &exams);
// The runs of page in black, each with its top left at its position, on a canvas of
// kDotsPerInch whose fonts are sized for that resolution.
void paintPage(QPainter &painter, const Page &page);
// One print job on printer, each run drawn in black with its top left at its position.
// False when the printer could not be started.
bool print(QPrinter &printer, const QVector<Page> &pages);

} // namespace DayPrintout
