/*
 * Loads one day's exams into the shared CDSXumexamid and formats them as a text listing. listDay
 * opens the data set for the day, lets ListedExams::read collect the exams and passes them with a
 * title line to lines, which depends on its arguments alone.
 */
#include "DayListing.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "settings/Settings.h"
#include "statements/AdminStatements.h"

DayListing::Result DayListing::listDay(const QDate &day)
{
    Result result;
    QString failure;
    // The bounds are two midnights: 3 May asks with 3 May 00:00 and 4 May 00:00. read runs only
    // after the open has succeeded, and both report through failure.
    if (!DataSetSteps::openWith(*m_context.module.CDSXumexamid,
                                QLatin1String(xumexam::statements::XumexamidOfDates),
                                {day.startOfDay(), day.addDays(1).startOfDay()}, &failure) ||
        !ListedExams::read(m_context, &result.exams, &failure)) {
        result.step = Failed;
        result.message = failure;
        return result;
    }
    result.step = Listed;
    // A day without exams still counts as Listed and gets no title line either.
    if (!result.exams.isEmpty())
        result.lines =
            lines(ListedExams::titleLine(day, m_context.settings.institutionTitle()), result.exams);
    return result;
}

QStringList DayListing::lines(const QString &titleLine, const QVector<ListedExam> &exams)
{
    const QString rule(44, QLatin1Char('-'));
    QStringList lines{titleLine};
    int j = 0;
    for (const ListedExam &exam : exams) {
        // The rule opens and closes each block, so two rules in a row stand between neighbouring
        // exams. The number before the exam's own id counts from 1.
        lines << rule << QStringLiteral("%1. 試卷編號: %2").arg(++j).arg(exam.examid)
              << QStringLiteral("學年: ") + exam.examyear << QStringLiteral("學期: ") + exam.semester
              << QStringLiteral("命題老師: ") + exam.teacher << QStringLiteral("考試科目: ") + exam.coursename
              << QStringLiteral("考試日期: ") + ListedExams::dateTimeText(exam.examdate)
              << QStringLiteral("考試時間: ") + exam.examtime << QStringLiteral("試卷解碼: ") + exam.examidkey
              << QStringLiteral("電腦教室:  ") << QStringLiteral("選擇題: %1 題").arg(exam.choiceItems)
              << QStringLiteral("填充題: %1 題").arg(exam.fillKeys)
              << QStringLiteral("問答題: %1 題").arg(exam.essayItems) << rule;
    }
    return lines;
}
