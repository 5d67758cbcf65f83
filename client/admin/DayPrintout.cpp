/*
 * Lays out the day's exams as positioned text and paints them on a printer. layout() is pure
 * computation that turns exams into pages of text runs, paintPage() draws one such page on
 * whatever painter it is given, and print() runs a whole job by calling it for each page.
 * Positions are in dots at kDotsPerInch, so a canvas of another resolution would shift and scale
 * everything.
 */
#include "DayPrintout.h"

#include <QPainter>
#include <QPrinter>

namespace DayPrintout {

namespace {

constexpr int kTitleSize = 14;
constexpr int kTextSize = 10;

} // namespace

QVector<Page> layout(const QString &titleLine, const QVector<ListedExam> &exams)
{
    const QString rule(141, QLatin1Char('-'));
    QVector<Page> pages;
    // The title is placed on the first page before the loop, so an empty exam list still yields
    // one page holding just the title.
    Page page{{QPoint(100, 100), kTitleSize, titleLine}};
    int i = 0;
    int j = 0;
    for (const ListedExam &exam : exams) {
        // The break comes before an exam is placed, not after the tenth: with 10 exams there is
        // one page, and the 11th opens the second. j runs on across pages as the printed number,
        // while i restarts with each page.
        if (j > 0 && j % kExamsPerPage == 0) {
            pages << page;
            page.clear();
            i = 0;
        }
        ++j;
        i += 3;
        // i grows by 3 per exam, so blocks start 600 dots apart: y is 600 for the first and 6000
        // for the tenth, whose closing rule lies at 6500.
        const int y = 200 * i;
        // Every exam draws the top rule at the same place; one run stands for them.
        if (i == 3)
            page << TextRun{QPoint(100, 300), kTextSize, rule};
        page << TextRun{QPoint(100, y), kTextSize, QStringLiteral("%1. 試卷編號: %2").arg(j).arg(exam.examid)}
             << TextRun{QPoint(1000, y), kTextSize, QStringLiteral("學年: ") + exam.examyear}
             << TextRun{QPoint(1500, y), kTextSize, QStringLiteral("學期: ") + exam.semester}
             << TextRun{QPoint(2000, y), kTextSize, QStringLiteral("命題老師: ") + exam.teacher}
             << TextRun{QPoint(2800, y), kTextSize, QStringLiteral("考試科目: ") + exam.coursename}
             << TextRun{QPoint(180, y + 200), kTextSize,
                        QStringLiteral("考試日期: ") + ListedExams::dateTimeText(exam.examdate)}
             << TextRun{QPoint(1680, y + 200), kTextSize, QStringLiteral("考試時間: ") + exam.examtime}
             << TextRun{QPoint(2280, y + 200), kTextSize, QStringLiteral("試卷解碼: ") + exam.examidkey}
             << TextRun{QPoint(3280, y + 200), kTextSize, QStringLiteral("電腦教室:  ")}
             << TextRun{QPoint(180, y + 400), kTextSize,
                        QStringLiteral("選擇題: %1 題").arg(exam.choiceItems)}
             << TextRun{QPoint(1000, y + 400), kTextSize, QStringLiteral("填充題: %1 題").arg(exam.fillKeys)}
             << TextRun{QPoint(1800, y + 400), kTextSize,
                        QStringLiteral("問答題: %1 題").arg(exam.essayItems)}
             << TextRun{QPoint(100, y + 500), kTextSize, rule};
    }
    pages << page;
    return pages;
}

void paintPage(QPainter &painter, const Page &page)
{
    painter.setPen(Qt::black);
    QFont font;
    font.setFamilies({QStringLiteral("微軟正黑體"), QStringLiteral("Noto Sans CJK TC")});
    for (const TextRun &run : page) {
        font.setPointSize(run.pointSize);
        painter.setFont(font);
        // Drawing into a rectangle puts the top left of the text at run.at; drawing at a point
        // would put the baseline there.
        painter.drawText(QRect(run.at, QSize(8 * kDotsPerInch, kDotsPerInch)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, run.text);
    }
}

bool print(QPrinter &printer, const QVector<Page> &pages)
{
    // The resolution has to be set before the painter begins. Full page mode measures positions
    // from the paper's corner instead of the printable area's.
    printer.setResolution(kDotsPerInch);
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int p = 0; p < pages.size(); ++p) {
        // A new page is started only between pages, which avoids a blank sheet at the end.
        if (p > 0)
            printer.newPage();
        paintPage(painter, pages.at(p));
    }
    return painter.end();
}

} // namespace DayPrintout
