/*
 * Adds up the points of an exam's parts. Essay and fill-in points are summed from rows read from
 * the server, multiple-choice points from rows the caller already holds open. The two session
 * totals are written together at the end, so a failed read of either part leaves both old values
 * in place.
 */
#include "PaperPoints.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/AuthoringStatements.h"
#include "text/NumberText.h"

using namespace xumexam;

namespace PaperPoints {

namespace {

// The whole points of one part, or nothing when the server could not give its rows.
bool partTotal(ClientDataSet &part, const QString &commandText, const QString &scoreField, int examid,
               int *total, QString *failure)
{
    if (!DataSetSteps::openWith(part, commandText, {examid}, failure))
        return false;
    // The sum is rounded once, after the last row: two questions of 1.5 give 3, a single one of
    // 2.5 gives 2.
    double sum = 0;
    for (part.first(); !part.eof(); part.next())
        sum += part.number(scoreField);
    part.close();
    *total = int(NumberText::roundHalfEven(sum));
    return true;
}

} // namespace

bool takeEssayAndFillTotals(TCM1 &module, QString *failure)
{
    int essay = 0;
    int fill = 0;
    if (module.IsAnsQuiz == 1 && !partTotal(*module.CDSExamAns, QLatin1String(statements::ExamAnsOfExam),
                                            QStringLiteral("AnsScore"), module.Examid, &essay, failure))
        return false;
    if (module.IsFillQuiz == 1 && !partTotal(*module.CDSExamFill, QLatin1String(statements::ExamFillOfExam),
                                             QStringLiteral("Score"), module.Examid, &fill, failure))
        return false;
    module.AnsScore = essay;
    module.FillScore = fill;
    return true;
}

double choiceTotal(ClientDataSet &items)
{
    double sum = 0;
    for (items.first(); !items.eof(); items.next())
        sum += items.number(QStringLiteral("score"));
    // The loop ends past the last row, so the caller gets the data set back on its first.
    items.first();
    return sum;
}

} // namespace PaperPoints
